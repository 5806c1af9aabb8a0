#include "core/online/http_client.h"

#include <utility>

namespace {
THttpClientFactory& Factory() {
  static THttpClientFactory factory;
  return factory;
}
}  // namespace

THttpClientFactory SetHttpClientFactory(THttpClientFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<THttpClient> MakeHttpClient() { return Factory() ? Factory()() : nullptr; }
