// Certificate checks: an HTTPS server whose certificate no authority signed must be refused, even
// though it answers properly.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Http.h"

namespace nettest {
namespace {

// With a 5 ms pause after each poll this bounds the wait at 2000 * 5 ms, about ten seconds plus
// the time spent in the updates, so a request that hangs fails the test instead of blocking it.
constexpr int kMaxPolls = 2000;
constexpr auto kPollPause = std::chrono::milliseconds(5);

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

// A certificate for 127.0.0.1 signed by its own key, made fresh for each run.
std::unique_ptr<X509, CertificateFree> SelfSigned(EVP_PKEY* key) {
  std::unique_ptr<X509, CertificateFree> certificate(X509_new());
  X509* c = certificate.get();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  // Starting a minute in the past and ending an hour ahead keeps the dates from being a reason for
  // refusal.
  X509_gmtime_adj(X509_getm_notBefore(c), -60);
  X509_gmtime_adj(X509_getm_notAfter(c), 3600);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject makes the certificate its own authority.
  X509_set_issuer_name(c, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, c, c, nullptr, nullptr, 0);
  // The address is also listed as an alternative name, so a host mismatch cannot explain the
  // refusal.
  X509_EXTENSION* altName =
      X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
  // X509_add_ext stores a copy, so this extension must still be freed here.
  X509_add_ext(c, altName, -1);
  X509_EXTENSION_free(altName);
  // Signing comes last because the signature covers every field set above.
  X509_sign(c, key, EVP_sha256());
  return certificate;
}

TEST(Https, ServerWithAnUntrustedCertificateIsRefused) {
  engine::Log::SetConsoleEnabled(false);
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
  ASSERT_NE(key, nullptr);
  auto certificate = SelfSigned(key.get());
  httplib::SSLServer server(certificate.get(), key.get());
  ASSERT_TRUE(server.is_valid());
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello over TLS", "text/plain");
  });
  // Binding before the thread starts makes the port known to both clients below.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });

  // The server itself works for a client that skips the check.
  httplib::SSLClient unchecked("127.0.0.1", port);
  unchecked.enable_server_certificate_verification(false);
  const auto direct = unchecked.Get("/hello");
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->body, "hello over TLS");

  {
    engine::Engine engine;
    engine::Http& http = engine.Get<engine::Http>();
    engine::LogCapture log;
    auto request = http.GetText("https://127.0.0.1:" + std::to_string(port) + "/hello");
    // The request is driven from this thread by Update, so the loop must keep calling it until the
    // request is done.
    for (int i = 0; i < kMaxPolls && !request->IsDone(); ++i) {
      http.Update();
      std::this_thread::sleep_for(kPollPause);
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_TRUE(request->Text().empty());
    // The reason must name the certificate; otherwise a refused connection or a timeout would pass
    // as well.
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    EXPECT_EQ(log.Count("failed"), 1u);
  }
  // Stopping makes listen_after_bind return, without which the join would wait forever.
  server.stop();
  thread.join();
}

}  // namespace
}  // namespace nettest
