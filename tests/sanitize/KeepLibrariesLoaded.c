// A dlclose that keeps the library loaded, preloaded by the sanitized test run so that leak
// reports at exit can still name the library a leaked block came from.

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
