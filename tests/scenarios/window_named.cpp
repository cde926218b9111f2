// Finds a top-level X11 window whose title (_NET_WM_NAME, else WM_NAME, in any encoding)
// contains TEXT and prints its id in decimal; exit status 1 when there is none. Message boxes
// title themselves in UTF-8 only, which xdotool's name search does not read.
// Usage: window_named TEXT
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

std::string Property(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining,
                         &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::string text = format == 8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
  XFree(data);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_named TEXT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_named: no X display\n");
    return 2;
  }
  const std::string wanted = argv[1];
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int found = 1;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && found != 0; ++i) {
      std::string title = Property(display, children[i], netName);
      if (title.empty()) title = Property(display, children[i], XA_WM_NAME);
      if (title.find(wanted) == std::string::npos) continue;
      std::printf("%lu\n", children[i]);
      found = 0;
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}
