#pragma once
// The one exception hierarchy of the system. Every kind carries a German message;
// callers catch by kind, never by message text.

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace ostrel {

class Fehler : public std::exception {
 public:
  explicit Fehler(std::string meldung) : meldung_(std::move(meldung)) {}
  Fehler(const Fehler& o) : std::exception(o), meldung_(o.meldung_), gemeldet_(o.gemeldet_.load()) {}
  Fehler& operator=(const Fehler&) = delete;

  const char* what() const noexcept override { return meldung_.c_str(); }
  const std::string& Meldung() const noexcept { return meldung_; }

  // Short name of the kind ("UngueltigeDaten"), for messages that name the kind of a failure.
  virtual const char* Art() const noexcept { return "Fehler"; }

  // "Report once": the exception object itself carries the mark, so a copy rethrown
  // through std::exception_ptr is recognised as the same report.
  bool IstGemeldet() const noexcept { return gemeldet_.load(std::memory_order_acquire); }
  void MarkiereGemeldet() const noexcept { gemeldet_.store(true, std::memory_order_release); }

 private:
  std::string meldung_;
  mutable std::atomic<bool> gemeldet_{false};
};

#define OSTREL_FEHLERART(Name, Basis)                      \
  class Name : public Basis {                              \
   public:                                                 \
    using Basis::Basis;                                    \
    const char* Art() const noexcept override { return #Name; } \
  }

// Argument errors name the parameter.
class ArgumentFehler : public Fehler {
 public:
  ArgumentFehler(std::string meldung, std::string parameter = {})
      : Fehler(std::move(meldung)), parameter_(std::move(parameter)) {}
  const std::string& Parameter() const noexcept { return parameter_; }
  const char* Art() const noexcept override { return "ArgumentFehler"; }

 private:
  std::string parameter_;
};

class NullArgumentFehler : public ArgumentFehler {
 public:
  explicit NullArgumentFehler(std::string parameter)
      : ArgumentFehler("Der Wert darf nicht fehlen. (Parameter „" + parameter + "“)", parameter) {}
  NullArgumentFehler(std::string parameter, std::string meldung)
      : ArgumentFehler(std::move(meldung), std::move(parameter)) {}
  const char* Art() const noexcept override { return "NullArgumentFehler"; }
};

// Out of range carries the refused value in its printable form.
class BereichsFehler : public ArgumentFehler {
 public:
  BereichsFehler(std::string parameter, std::optional<std::string> istwert, std::string meldung)
      : ArgumentFehler(std::move(meldung), std::move(parameter)), istwert_(std::move(istwert)) {}
  const std::optional<std::string>& Istwert() const noexcept { return istwert_; }
  const char* Art() const noexcept override { return "BereichsFehler"; }

 private:
  std::optional<std::string> istwert_;
};

OSTREL_FEHLERART(UngueltigeOperation, Fehler);

class ObjektEntsorgt : public UngueltigeOperation {
 public:
  explicit ObjektEntsorgt(std::string objekt)
      : UngueltigeOperation("Auf das entsorgte Objekt „" + objekt + "“ kann nicht mehr zugegriffen werden."),
        objekt_(std::move(objekt)) {}
  ObjektEntsorgt(std::string objekt, std::string meldung)
      : UngueltigeOperation(std::move(meldung)), objekt_(std::move(objekt)) {}
  const std::string& Objekt() const noexcept { return objekt_; }
  const char* Art() const noexcept override { return "ObjektEntsorgt"; }

 private:
  std::string objekt_;
};

OSTREL_FEHLERART(UngueltigeDaten, Fehler);
// Text that does not follow its format (path data); the message names the position.
OSTREL_FEHLERART(FormatFehler, UngueltigeDaten);
OSTREL_FEHLERART(NichtUnterstuetzt, Fehler);
OSTREL_FEHLERART(Zeitueberschreitung, Fehler);

// Well-formed outside data that one of our limits refuses (a picture above the pixel
// limit): not supported rather than damaged, so no damage guard absorbs it as a broken
// file, and the message names the limit. Callers catching NichtUnterstuetzt see it as
// that kind (`Art()` stays "NichtUnterstuetzt"); readers that swallow their decoders'
// refusals let it pass to keep the limit apart from a missing feature.
class GrenzeUeberschritten : public NichtUnterstuetzt {
 public:
  using NichtUnterstuetzt::NichtUnterstuetzt;
  // "<format>: das Bild ist mit <breite>x<hoehe> Bildpunkten zu gross (hoechstens <grenze>).",
  // the one form every image decoder gives its pixel limit.
  static GrenzeUeberschritten Bildpunkte(const std::string& format, std::int64_t breite, std::int64_t hoehe,
                                         std::int64_t grenze);
};

// A number that does not fit its type (a decimal field of a file that runs past 32 bits):
// the arithmetic overflow of the standard kinds, apart from damaged-data errors because
// the data may be well formed and only too large.
OSTREL_FEHLERART(Ueberlauf, Fehler);

// File system and network failures. Engines catch EAFehler narrowly and turn it into a
// text; access refusals and HTTP failures are kinds of it so one catch covers them.
OSTREL_FEHLERART(EAFehler, Fehler);
OSTREL_FEHLERART(ZugriffVerweigert, EAFehler);

class HttpFehler : public EAFehler {
 public:
  HttpFehler(std::string meldung, std::optional<int> status = std::nullopt)
      : EAFehler(std::move(meldung)), status_(status) {}
  std::optional<int> Status() const noexcept { return status_; }
  const char* Art() const noexcept override { return "HttpFehler"; }

 private:
  std::optional<int> status_;
};

class Abgebrochen : public Fehler {
 public:
  Abgebrochen() : Fehler("Der Vorgang wurde abgebrochen.") {}
  using Fehler::Fehler;
  const char* Art() const noexcept override { return "Abgebrochen"; }
};

// Malformed JSON; the position is the byte offset in the document.
class JsonFehler : public UngueltigeDaten {
 public:
  JsonFehler(std::string meldung, std::size_t position = 0)
      : UngueltigeDaten(std::move(meldung)), position_(position) {}
  std::size_t Position() const noexcept { return position_; }
  const char* Art() const noexcept override { return "JsonFehler"; }

 private:
  std::size_t position_;
};

OSTREL_FEHLERART(KryptoFehler, Fehler);

// A native library, or an entry point or data export of one, that the platform does not
// have: what the dynamic loader refuses (base/lader.h).
OSTREL_FEHLERART(BibliothekNichtGefunden, Fehler);
OSTREL_FEHLERART(EinsprungNichtGefunden, Fehler);

#undef OSTREL_FEHLERART

// Damaged outside bytes (a font, an image or a container that ends early or contradicts
// itself), apart from a caller's misuse. It is a mark beside the kind the format names,
// not a kind instead of it: the font and image readers report running out of data as
// invalid data or, where their format says so, as out of range, and callers and tables
// keep seeing that kind and its name (`Art()`). What absorbs damage (`Schonend`,
// base/schonend.h) catches the mark alone, so a null pointer or a bad argument inside a
// guarded read still reaches its caller as the error it is.
class Beschaedigung {
 public:
  virtual ~Beschaedigung() = default;
  virtual const Fehler& AlsFehler() const noexcept = 0;

 protected:
  Beschaedigung() = default;
  Beschaedigung(const Beschaedigung&) = default;
  Beschaedigung& operator=(const Beschaedigung&) = default;
};

// Not final: std::throw_with_nested derives from it to carry the cause.
template <class Kind>
class Beschaedigt : public Kind, public Beschaedigung {
 public:
  using Kind::Kind;
  const Fehler& AlsFehler() const noexcept override { return *this; }
};

// Raised by readers of outside bytes where the bytes are damaged.
using BeschaedigteDaten = Beschaedigt<UngueltigeDaten>;
// The same where a format's readers report reading past the data as out of range.
using BeschaedigterBereich = Beschaedigt<BereichsFehler>;

// Short name of the kind of any exception: our own kinds by Art(), standard ones by a fixed name.
std::string ArtVon(const std::exception_ptr& fehler);

// Text of any exception, for logs.
std::string MeldungVon(const std::exception_ptr& fehler);

}  // namespace ostrel
