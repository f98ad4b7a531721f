// Renders a shown window's widget tree (without the window manager's frame)
// into a PNG file. The toolkit draws the tree into an image surface, so the
// picture does not depend on what covers the window on the virtual screen;
// the functions are looked up in the toolkit libraries the process has
// loaded. False when a function is missing, the window has no size, or the
// file could not be written.
#pragma once

#include <wx/window.h>

#include <dlfcn.h>

#include <string>

namespace test_pictures {

inline bool write_widget_png(wxWindow* window, const std::string& path) {
  using Create = void* (*)(int, int, int);
  using Context = void* (*)(void*);
  using Draw = void (*)(void*, void*);
  using Extent = int (*)(void*);
  using Write = int (*)(void*, const char*);
  using Release = void (*)(void*);
  auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
  auto context = reinterpret_cast<Context>(dlsym(RTLD_DEFAULT, "cairo_create"));
  auto draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
  auto width = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
  auto height = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
  auto write = reinterpret_cast<Write>(dlsym(RTLD_DEFAULT, "cairo_surface_write_to_png"));
  auto release_context = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
  auto release_surface = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
  if (!create || !context || !draw || !width || !height || !write || !release_context || !release_surface)
    return false;
  void* widget = window->GetHandle();
  const int w = width(widget), h = height(widget);
  if (w < 1 || h < 1) return false;
  void* surface = create(0 /* ARGB32 */, w, h);
  void* cr = context(surface);
  draw(widget, cr);
  release_context(cr);
  const bool ok = write(surface, path.c_str()) == 0;
  release_surface(surface);
  return ok;
}

}  // namespace test_pictures
