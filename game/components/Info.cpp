#include "game/components/Info.h"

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
  const std::string text = std::string(NonMobileMessage) + url;
  if (auto* label = gameObject().GetComponent<TextLabel>())
    label->SetText(text);
  else if (auto* ui = gameObject().GetComponent<UiText>())
    ui->SetText(text);
  else
    Log::Warning("[DevInfoTextPlatformMessage] " + gameObject().name() + " has no text label");
}

}  // namespace qs::game
