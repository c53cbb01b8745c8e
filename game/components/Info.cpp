#include "game/components/Info.h"

#include <cctype>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiText.h"

namespace qs::game {

bool IsOpenableWebAddress(const std::string& url) {
  size_t rest = 0;
  if (url.rfind("https://", 0) == 0)
    rest = 8;
  else if (url.rfind("http://", 0) == 0)
    rest = 7;
  else
    return false;
  if (url.size() <= rest || url[rest] == '/' || url.size() > 2048) return false;
  for (char c : url)
    if (c <= ' ' || c > '~') return false;
  return true;
}

bool IsRealWebAddress(const std::string& url) {
  if (!IsOpenableWebAddress(url)) return false;
  const size_t start = url.find("://") + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string host = url.substr(start, end - start);
  if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  if (const size_t colon = host.rfind(':'); colon != std::string::npos) host = host.substr(0, colon);
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host.empty() || host.find('.') == std::string::npos) return false;  // "localhost", a bare name
  const auto isOrUnder = [&host](std::string_view domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
  };
  for (std::string_view reserved :
       {"example", "test", "invalid", "localhost", "example.com", "example.net", "example.org"})
    if (isOrUnder(reserved)) return false;
  return true;
}

bool Info::OpenPage() {
  if (!IsOpenableWebAddress(url)) {
    Log::Warning("[Info] Not opening \"" + url + "\": not a web address");
    return false;
  }
  Platform* p = world().platform();
  return p && p->OpenUrl(url);
}

void DevInfoTextPlatformMessage::Awake() {
  const Platform* p = world().platform();
  if (p && p->Kind() == PlatformKind::Mobile) return;
  if (!IsRealWebAddress(url)) return;  // no page to point at: the label keeps its own text
  const std::string text = std::string(NonMobileMessage) + url;
  if (auto* label = gameObject().GetComponent<TextLabel>())
    label->SetText(text);
  else if (auto* ui = gameObject().GetComponent<UiText>())
    ui->SetText(text);
  else
    Log::Warning("[DevInfoTextPlatformMessage] " + gameObject().name() + " has no text label");
}

}  // namespace qs::game
