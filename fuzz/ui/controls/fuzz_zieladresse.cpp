// Link targets of any text: the shown text is the target as written, or the absolute
// form the link help documents (ASCII only, a scheme before the first colon, a "Host "
// prefix only with a user part). Nothing escapes. The bytes are UTF-8, damage included.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "ui/controls/hyperlink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel;
  const std::u16string eingabe = Utf8ZuUtf16(std::string_view(reinterpret_cast<const char*>(daten), groesse));
  const std::u16string aus = ui::Hyperlink::Zieladresse(eingabe);
  if (aus == eingabe) return 0;
  std::u16string form = aus;
  if (aus.starts_with(u"Host ")) {
    const std::size_t trenner = aus.find(u": ");
    if (trenner == std::u16string::npos || aus.find(u'@') == std::u16string::npos) std::abort();
    form = aus.substr(trenner + 2);
  }
  const std::size_t doppelpunkt = form.find(u':');
  if (doppelpunkt == 0 || doppelpunkt == std::u16string::npos) std::abort();
  for (const char16_t c : form)
    if (c <= 0x20 || c >= 0x7F) std::abort();
  return 0;
}
