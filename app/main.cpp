#include "engine/core/Log.h"

int main() {
  engine::Log::Info("Boss Dash");
  return 0;
}
