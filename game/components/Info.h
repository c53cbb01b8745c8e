#pragma once
// The developer's web page: the menu's link button opens it in the system
// browser, and the desktop builds name it in a line of text.
//
// Only the one address the scene sets is ever opened, and only when it is a
// plain http(s) address: the platform's URL opener would also start local
// files and other schemes, which a scene value must never be able to do.

#include <string>

#include "engine/core/Component.h"

namespace qs::game {

// No page is configured: the link button hides itself until a scene names a real address.
inline constexpr const char* kDeveloperPageUrl = "";

// True for "http://" or "https://" followed by a host and printable ASCII without spaces.
bool IsOpenableWebAddress(const std::string& url);
// An openable address whose host is not one reserved for examples and tests
// ("example.com", "*.example", "*.test", "*.invalid", "localhost"): only such
// an address is worth a button.
bool IsRealWebAddress(const std::string& url);

class Info : public Component {
 public:
  const char* TypeName() const override { return "Info"; }
  std::string url = kDeveloperPageUrl;
  // False (with a warning) when the address is not a web address or could not be opened.
  bool OpenPage();
};

// On desktop and web builds the label's text becomes the support message
// with the address; on phones the label keeps its own text.
class DevInfoTextPlatformMessage : public Component {
 public:
  const char* TypeName() const override { return "DevInfoTextPlatformMessage"; }
  static constexpr const char* NonMobileMessage =
      "This game is totally free. If you'd like to support my work-share it with a friend or check my "
      "premium games at ";
  std::string url = kDeveloperPageUrl;
  void Awake() override;
};

}  // namespace qs::game
