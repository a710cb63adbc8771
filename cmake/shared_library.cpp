// The shared exchange library has no code of its own: it is the static
// libraries of exchange/, common/ and platform/ linked whole
// (cmake/package_shared.cmake). A library needs one source of its own.
