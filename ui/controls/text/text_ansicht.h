#pragma once
// The element inside a text box that lays out and draws the box's text: the layout,
// the selection highlight with the selected text drawn again in its own colour, the
// composition underline, the spelling waves, and a one-pixel caret stroke as its only
// child. The box owns the editing and asks the view for layout, line height and caret
// rectangles; the view reads the box only through ITextAnsichtBesitzer and needs none
// of the box's declarations.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/geometrie.h"
#include "graphics/pinsel.h"
#include "text/rechtschreibung.h"
#include "text/schrift.h"
#include "text/text_layout.h"
#include "text/text_formatierer.h"
#include "ui/controls/text/text_puffer.h"
#include "ui/core/framework_element.h"

namespace ostrel::graphics {
class DrawingContext;
class PathGeometry;
}

namespace ostrel::ui {

using RechtschreibprueferPtr = std::shared_ptr<rechtschreibung::IRechtschreibpruefer>;

// What a text view needs of the box that owns it. Read while the view formats and
// draws; the box answers from its own state, so the view keeps no copy of it.
class ITextAnsichtBesitzer {
 public:
  // The box as element: font, size, foreground, font library and flow direction are
  // resolved on it.
  virtual const FrameworkElement& get_BesitzerElement() const = 0;
  // The selection's brush: the box's own, else its theme's, else the default one.
  virtual graphics::BrushPtr get_AuswahlPinsel() const = 0;
  // The caret's brush: the box's own, else its theme's, else sonst (the foreground).
  virtual graphics::BrushPtr get_CaretPinsel(const graphics::BrushPtr& sonst) const = 0;
  // The selected text's brush: the theme's, else the default one.
  virtual graphics::BrushPtr get_AuswahltextPinsel() const = 0;
  virtual bool get_RechtschreibungAn() const = 0;
  virtual text::TextAusrichtung get_Ausrichtung() const = 0;
  virtual bool get_BrichtUm() const = 0;
  virtual bool get_HatFokus() const = 0;
  // Start and length of the active composition; length 0 without one.
  virtual std::pair<std::int32_t, std::int32_t> get_Komposition() const = 0;
  // Start and length of the selection.
  virtual std::pair<std::int32_t, std::int32_t> get_Auswahl() const = 0;
  virtual const TextPuffer& get_Lesepuffer() const = 0;
  // Written only to forget the changes the view has formatted.
  virtual TextPuffer& get_Schreibpuffer() = 0;
  // The misspelled ranges of the current text, in order.
  virtual const std::vector<rechtschreibung::Rechtschreibfehler>& Fehlstellen() = 0;

 protected:
  ~ITextAnsichtBesitzer() = default;
};

// The wavy underline of a misspelled word.
struct SpellCheck {
  static constexpr std::int32_t HoechsteLinien = 10'000;
  // Draws lines x → x+2 → … at the bottom three units of the rectangle, alternating
  // between its bottom and two units above, the last one cut at x + width.
  static void Welle(graphics::DrawingContext& dc, double x, double y, double width, double height);
  // The points the wave visits (used by Welle; the tests read them).
  static void Punkte(double x, double y, double width, double height, std::vector<graphics::Point>& ziel);
  // The thread's default checker, used by every box without its own.
  static const RechtschreibprueferPtr& get_Standard();
  static void set_Standard(RechtschreibprueferPtr pruefer);
};

// One layout of a whole text, kept per paragraph (split at hard breaks the way the
// formatter splits them). Its answers equal those of one layout of the whole text; a
// new text re-formats only the paragraphs its editor says differ from the last one, so
// a keystroke in a long text costs one paragraph, not the text (nor a copy of it).
class AbsatzLayout {
 public:
  // A line in the coordinates and code point indices of the whole text.
  struct Zeile {
    double X = 0, Y = 0, Grundlinie = 0, Hoehe = 0, Breite = 0;
    int Start = 0, Laenge = 0;
    bool RechtsNachLinks = false;
  };

  // Formats text; with alle false only the paragraphs between its first vorne and its
  // last hinten code units, which are those of the last text given (the other inputs
  // must be the last ones). Answers the paragraphs formatted.
  int Setze(const text::TextFormatierer& f, std::u16string_view text, const text::SchriftPtr& schrift,
            text::TextAusrichtung ausrichtung, double groesse, double maxBreite, bool alle, int vorne,
            int hinten);
  // The same from an edit buffer, read where the paragraphs lie without closing its gap.
  int Setze(const text::TextFormatierer& f, const TextPuffer& text, const text::SchriftPtr& schrift,
            text::TextAusrichtung ausrichtung, double groesse, double maxBreite, bool alle, int vorne,
            int hinten);

  int Textlaenge() const noexcept { return S16(start16_.size() - 1); }
  int Anzahl() const noexcept { return SCp(startCp_.size() - 1); }
  double get_Breite() const noexcept { return breite_; }
  double get_Hoehe() const noexcept { return y_.back(); }
  int ZeilenAnzahl() const noexcept { return startZeile_.back(); }
  Zeile ZeileBei(int k) const;
  int CodepunktVon(int index) const;
  int ZeileVonCp(int cp) const;
  graphics::Rect Caret(int index) const;
  int IndexBei(double x, double y) const;
  void Auswahl(int a, int b, std::vector<graphics::Rect>* ziel) const;

  // For drawing: each paragraph's own layout and where it sits.
  int AbsatzAnzahl() const noexcept { return static_cast<int>(absaetze_.size()); }
  const text::TextLayout& AbsatzBei(int i) const { return absaetze_[static_cast<std::size_t>(i)].l; }
  double VersatzX(int i) const;
  double VersatzY(int i) const { return y_[static_cast<std::size_t>(i)]; }
  // The height of a paragraph's lines (without the empty line after its break).
  double HoeheVon(int i) const { return absaetze_[static_cast<std::size_t>(i)].hoehe; }
  // The first paragraph whose bottom lies below y (the last one past the end).
  int AbsatzVonY(double y) const;
  // The paragraph holding a UTF-16 index (a break's index: the paragraph it ends).
  int AbsatzVon16(int index) const;
  // What the last Setze replaced: from which paragraph, how many went, how many came.
  int get_GeaendertAb() const noexcept { return geaendertAb_; }
  int get_Entfernt() const noexcept { return entfernt_; }
  int get_Eingefuegt() const noexcept { return eingefuegt_; }
  // The lines of the text the last Setze laid out (a break's empty line is the next
  // paragraph's).
  int get_ZeilenGesetzt() const noexcept { return zeilenGesetzt_; }
  // Paragraphs whose first line runs right to left.
  int get_RechtsNachLinksAbsaetze() const noexcept { return rnlAbsaetze_; }
  // Where the lines of paragraphs [von, bis) lie (their advances, not their overhangs).
  graphics::Rect Umfang(int von, int bis) const;
  // Where the paragraphs the last partial Setze replaced lay before it.
  const graphics::Rect& get_AltUmfang() const noexcept { return altUmfang_; }
  // When the last partial Setze replaced one single-line paragraph by another: where
  // their glyphs first differ (+infinity for none); -infinity otherwise.
  double get_AbweichungX() const noexcept { return abweichungX_; }
  // Then also whether the ink of the glyphs from there on is known, old and new, and
  // its bounds (empty when they draw nothing).
  bool get_TinteBekannt() const noexcept { return tinteBekannt_; }
  const graphics::Rect& get_Tinte() const noexcept { return tinte_; }

 private:
  struct Absatz {
    text::TextLayout l;
    int zeilen = 0;    // its lines in the whole text: a trailing break's empty line is the next paragraph's
    double hoehe = 0;  // of those lines
  };
  template <class Text>
  int SetzeAus(const text::TextFormatierer& f, const Text& text, const text::SchriftPtr& schrift,
               text::TextAusrichtung ausrichtung, double groesse, double maxBreite, bool alle, int vorne, int hinten);
  int AbsatzVonCp(int cp) const;
  int AbsatzVonZeile(int k) const;
  void Summen(std::size_t ab, std::size_t weg, std::size_t neu);
  // Entries behind schubAb_ lack the shift of the changes made since in paragraph
  // schubAb_ - 1; these read them with it, LoeseSchub writes it in.
  int S16(std::size_t i) const noexcept { return start16_[i] + (i > schubAb_ ? schub16_ : 0); }
  int SCp(std::size_t i) const noexcept { return startCp_[i] + (i > schubAb_ ? schubCp_ : 0); }
  void LoeseSchub();
  // The x where the glyphs of two single-line paragraphs first differ, and the run and
  // glyph there.
  static double ErsteAbweichung(const text::TextLayout& a, double ax, const text::TextLayout& b, double bx,
                                std::size_t& lauf, std::size_t& glyphe);
  // Joins the outline bounds of the first line's glyphs from (lauf, glyphe) on into
  // tinte; false where a glyph is drawn otherwise (colour) and so cannot be measured.
  static bool Tinte(const text::TextLayout& l, double dx, double dy, std::size_t lauf, std::size_t glyphe,
                    graphics::Rect& tinte);

  std::vector<Absatz> absaetze_;
  // The paragraphs one Setze makes, and layouts that went, kept for the next ones to be
  // formatted into: a keystroke re-formats its paragraph without allocating.
  std::vector<Absatz> neu_;
  std::vector<text::TextLayout> frei_;
  // Per paragraph and one past the end: first UTF-16 index, code point, line and top.
  std::vector<int> start16_{0}, startCp_{0}, startZeile_{0};
  static constexpr std::size_t KeinSchub = static_cast<std::size_t>(-1);
  std::size_t schubAb_ = KeinSchub;
  int schub16_ = 0, schubCp_ = 0;
  std::vector<double> y_{0};
  double breite_ = 0;
  double maxBreite_ = 0;
  text::TextAusrichtung ausrichtung_{};
  int geaendertAb_ = 0, entfernt_ = 0, eingefuegt_ = 0, zeilenGesetzt_ = 0, rnlAbsaetze_ = 0;
  graphics::Rect altUmfang_;
  double abweichungX_ = 0;
  bool tinteBekannt_ = false;
  graphics::Rect tinte_;
};

class TextAnsicht : public FrameworkElement {
  OSTREL_KLASSE(TextAnsicht, FrameworkElement)

 public:
  // The caret: fills its rendered area with its brush, never takes the pointer.
  class CaretStrich : public FrameworkElement {
    OSTREL_KLASSE(CaretStrich, FrameworkElement)

   public:
    const graphics::BrushPtr& get_Pinsel() const noexcept { return pinsel_; }
    void set_Pinsel(graphics::BrushPtr p) {
      pinsel_ = std::move(p);
      InvalidateVisual();
    }
    void OnRender(DrawingContext& kontext) override;
    bool HitTestCore(double, double) override { return false; }

   private:
    graphics::BrushPtr pinsel_;
  };

  class Zeilengruppe;

  // A run of paragraphs drawn as one child, so that a keystroke re-records one block
  // and the drawing pass skips the blocks out of sight.
  class Zeilenblock : public FrameworkElement {
    OSTREL_KLASSE(Zeilenblock, FrameworkElement)

   public:
    // Unrounded: its lines sit where one layout of the whole text puts them, and a
    // block moved by a line above keeps its size (and its recording).
    explicit Zeilenblock(TextAnsicht& ansicht) : ansicht_(ansicht) { SetValue(UseLayoutRoundingProperty, false); }
    void OnRender(DrawingContext& kontext) override;
    bool HitTestCore(double, double) override { return false; }
    bool get_BleibtUngespiegelt() const noexcept override { return true; }
    int Anfang = 0, Anzahl = 0;  // paragraphs
    // Its lines' right end and height, kept until its paragraphs change: a keystroke
    // arranges every block but measures one.
    double Rechts = 0, Hoehe = 0;
    // The width it is placed with: its lines' right end and room to grow, so that typing
    // at the end of its widest line does not resize it (a resized block reports all of
    // itself as changed).
    double Weite = 0;
    bool Vermessen = false;
    // Whether one of its paragraphs is aligned within the widest line (and so moves
    // when that changes), known while Vermessen.
    bool FolgtBreite = false;
    // Where it sits in its group, the child of the view that shows it.
    graphics::Rect Platz;
    Zeilengruppe* Gruppe = nullptr;

   private:
    TextAnsicht& ansicht_;
  };
  // Paragraphs a block takes when the blocks are made anew: few, because a frame that
  // repaints one line rasterises every glyph of each block it meets.
  static constexpr int AbsaetzeJeBlock = 2;
  // Blocks a group takes then: the drawing pass looks at the groups and into the few in
  // sight instead of at every block of a long text, and a keystroke places the blocks
  // of one group while the others only move as a whole.
  static constexpr int BloeckeJeGruppe = 32;

  explicit TextAnsicht(ITextAnsichtBesitzer& besitzer);
  ~TextAnsicht() override;

  ITextAnsichtBesitzer& get_Besitzer() const noexcept { return besitzer_; }
  CaretStrich& get_Caret() const noexcept { return *caret_; }

  const AbsatzLayout* AktuellesLayout();
  const AbsatzLayout* get_Layout() const noexcept { return layout_ ? &*layout_ : nullptr; }
  double get_ZeilenHoehe() const;
  graphics::Rect CaretBei(std::int32_t index) const;
  const AbsatzLayout* Setze(double w);
  bool LinksBuendig(text::TextAusrichtung a) const;
  // Drops the layout and the selection geometry, so the next pass formats and draws anew.
  void Verwirf();
  std::int32_t get_Formatiert() const noexcept { return formatiert_; }
  const std::vector<std::shared_ptr<Zeilenblock>>& get_Bloecke() const noexcept { return bloecke_; }
  // The selection, composition or spelling marks may have changed (text, selection and
  // focus changes): the next arrangement re-records the view and the selected text over
  // the blocks where their marks differ from the ones drawn last.
  void AuswahlNeu();
  // The width the layout was made for (NaN before the first formatting).
  double get_Formatbreite() const noexcept { return breite_; }
  // Paragraphs formatted since the view was made (a whole text counts all of its own).
  std::int64_t get_AbsaetzeFormatiert() const noexcept { return absaetzeFormatiert_; }

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  bool get_BleibtUngespiegelt() const noexcept override { return true; }
  void SchreibrichtungGeaendert() override;
  void KindEntfernt(Visual&) override {}

  const std::shared_ptr<graphics::PathGeometry>& AuswahlFlaeche();

 private:
  void Unterstreiche(DrawingContext& kontext, const graphics::BrushPtr& vordergrund);
  void Rechtschreibung(DrawingContext& kontext);
  void Zeichne(DrawingContext& kontext, const graphics::BrushPtr& pinsel, int von, int bis, double x0, double y0) const;
  // How far a block reaches past its lines on every side: marks and overhangs drawn
  // outside the advances still lie within the area it reports.
  double Rand() const noexcept { return groesse_; }
  void ZeichneAuswahltext(DrawingContext& kontext);
  void Bloecke(bool alle, double breiteVorher);
  void LeereGruppen();
  // What the view itself draws: the selection highlight's, the composition underline's
  // and the spelling waves' rectangles into eigene, the highlight's alone into auswahl.
  void Marken(std::vector<graphics::Rect>& eigene, std::vector<graphics::Rect>& auswahl);
  struct Pinsel {
    graphics::BrushPtr Auswahl, Vordergrund, Caret, AuswahlText;
    bool operator==(const Pinsel&) const = default;
  };
  Pinsel WirksamePinsel() const;
  void GleicheMarkenAb();

  // Draws the selected text again, clipped to the highlight, above the blocks.
  class Auswahltext : public FrameworkElement {
    OSTREL_KLASSE(Auswahltext, FrameworkElement)

   public:
    explicit Auswahltext(TextAnsicht& ansicht) : ansicht_(ansicht) {}
    void OnRender(DrawingContext& kontext) override { ansicht_.ZeichneAuswahltext(kontext); }
    bool HitTestCore(double, double) override { return false; }
    bool get_BleibtUngespiegelt() const noexcept override { return true; }

   private:
    TextAnsicht& ansicht_;
  };

  ITextAnsichtBesitzer& besitzer_;
  std::shared_ptr<CaretStrich> caret_;
  std::shared_ptr<Auswahltext> auswahltext_;
  std::vector<std::shared_ptr<Zeilenblock>> bloecke_;
  std::vector<std::shared_ptr<Zeilengruppe>> gruppen_;  // each shows a run of bloecke_
  std::optional<AbsatzLayout> layout_;
  // What the layout was made from; the text by the buffer's version.
  std::uint64_t version_ = 0;
  text::SchriftPtr schrift_;
  double groesse_ = 0;
  double breite_ = std::nan("");
  text::TextAusrichtung ausrichtung_{};
  bool rechtsNachLinks_ = false;
  std::int32_t formatiert_ = 0;
  std::int64_t absaetzeFormatiert_ = 0;
  std::int64_t zeilenFormatiert_ = 0;
  friend struct TextAnsichtZaehler;

  const AbsatzLayout* flaecheLayout_ = nullptr;
  std::uint64_t flaecheVersion_ = 0;
  std::int32_t flaecheAnfang_ = -1, flaecheEnde_ = -1;
  std::shared_ptr<graphics::PathGeometry> flaeche_;
  std::vector<graphics::Rect> rechtecke_, weitere_;

  // The marks in the recordings of the view and of the selected text, as they were
  // drawn, so that a change reports only the rows it touched.
  bool markenNeu_ = false;
  bool ordnet_ = false;
  bool messend_ = false;
  bool eigeneGezeichnet_ = false, auswahlGezeichnet_ = false;
  std::vector<graphics::Rect> eigeneMarken_, auswahlMarken_;
  std::uint64_t auswahlVersion_ = 0;
  Pinsel eigenePinsel_, auswahlPinsel_;
  std::vector<graphics::Rect> neueEigene_, neueAuswahl_, bericht_;
};

}  // namespace ostrel::ui
