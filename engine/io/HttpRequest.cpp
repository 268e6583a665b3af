#include "engine/io/HttpRequest.h"

#include "engine/io/Http.h"

namespace engine {

HttpRequest::HttpRequest(Http& http, HttpResponseKind kind, std::string url)
    : http_(&http), kind_(kind), url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
  // A request still in flight is cancelled by its last owner going away.
  if (http_ && !done_)
    http_->Cancel(*this);
}

}  // namespace engine
