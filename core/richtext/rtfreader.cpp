#include "rtf.h"
#include "diagramfonts.h"
#include "rtfcharset.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv::rtf {

bool looksLikeRtf(const QByteArray &data)
{
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view.trimmed().startsWith("{\\rtf");
}

QString decodePlainText(const QByteArray &data)
{
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return detail::decodeCodePage(1252, view.data(), view.size());
}

namespace {

constexpr int kMaxDepth = 1000;        // deeper nesting is refused: "nesting too deep"
constexpr int kMaxUnicodeSkip = 16;    // \ucN beyond this is a broken file, not a wider fallback
// Fonts kept from one font table; real documents name a few dozen. Text in a font past
// the bound is shown in the default font.
constexpr int kMaxFonts = 1000;
// Colours kept from one colour table, bounded like the fonts; text in a colour past the
// bound is shown in the automatic colour.
constexpr int kMaxColors = 1000;

enum class Dest : std::uint8_t {
    Text,        // document text
    FontTable,
    ColorTable,
    Skip,        // discarded with everything inside
    Background,  // {\*\background ...}: looking for the fillColor property
    ShapeName,   // \sn inside the background
    ShapeValue,  // \sv inside the background
    Upr,         // {\upr ansi-part {\*\ud unicode-part}}: the ANSI part is discarded
};

struct CharState
{
    int font = -1;         // font number; -1: the default font (\deff)
    int halfPoints = 24;   // RTF's default size is 12 points
    int fg = -1;           // colour table index; -1: automatic
    int bg = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    bool rtl = false;      // \rtlch: a right-to-left run
    int rtlFont = -1;      // \af given in a right-to-left run: the font of right-to-left text

    bool operator==(const CharState &) const = default;
};

struct CharStateHash
{
    std::size_t operator()(const CharState &s) const noexcept
    {
        std::size_t h = std::hash<int>()(s.font);
        h = h * 31 + std::hash<int>()(s.halfPoints);
        h = h * 31 + std::hash<int>()(s.fg);
        h = h * 31 + std::hash<int>()(s.bg);
        h = h * 31 + (s.bold ? 1 : 0) + (s.italic ? 2 : 0) + (s.underline ? 4 : 0) + (s.hidden ? 8 : 0)
            + (s.rtl ? 16 : 0);
        h = h * 31 + std::hash<int>()(s.rtlFont);
        return h;
    }
};

struct Group
{
    CharState chr;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    Dest dest = Dest::Text;
};

struct FontInfo
{
    QString name;
    int charset = -1;
    int codePage = 0;    // \cpgN; 0: from the charset
};

// One piece of the parsed body: a run of text in one format, or a paragraph mark.
struct Piece
{
    bool par = false;
    CharState chr;            // the run's format; for a mark, the format at the mark
    Qt::Alignment align;      // for a mark: its paragraph's alignment
    bool paraHadText = false; // for a mark: its paragraph holds text
    QString text;
};

enum class Kw : std::uint8_t {
    Par, Line, Tab, Pard, Plain, F, Fs, Cf, Cb, Highlight, B, I, Ul, UlNone, V,
    Ql, Qr, Qc, Qj, Deff, Ansicpg, Mac, Pc, Pca, U, Uc, Bin, Fcharset, Cpg,
    Red, Green, Blue, FontTbl, ColorTbl, Background, Sn, Sv, Upr, Ud, Field, FldRslt,
    SkipDest, Cell, Row, Emdash, Endash, Emspace, Enspace, Qmspace, Bullet, Lquote, Rquote,
    Ldblquote, Rdblquote, Zwj, Zwnj, Ltrmark, Rtlmark, Rtlch, Ltrch, Af,
};

const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> map = [] {
        std::unordered_map<std::string_view, Kw> m = {
            {"par", Kw::Par}, {"sect", Kw::Par}, {"page", Kw::Par}, {"line", Kw::Line},
            {"tab", Kw::Tab}, {"pard", Kw::Pard}, {"plain", Kw::Plain}, {"f", Kw::F},
            {"fs", Kw::Fs}, {"cf", Kw::Cf}, {"cb", Kw::Cb}, {"chcbpat", Kw::Cb},
            {"highlight", Kw::Highlight}, {"b", Kw::B}, {"i", Kw::I}, {"ulnone", Kw::UlNone},
            {"v", Kw::V}, {"ql", Kw::Ql}, {"qr", Kw::Qr}, {"qc", Kw::Qc}, {"qj", Kw::Qj},
            {"deff", Kw::Deff}, {"ansicpg", Kw::Ansicpg}, {"mac", Kw::Mac}, {"pc", Kw::Pc},
            {"pca", Kw::Pca}, {"u", Kw::U}, {"uc", Kw::Uc}, {"bin", Kw::Bin},
            {"fcharset", Kw::Fcharset}, {"cpg", Kw::Cpg}, {"red", Kw::Red},
            {"green", Kw::Green}, {"blue", Kw::Blue}, {"fonttbl", Kw::FontTbl},
            {"colortbl", Kw::ColorTbl}, {"background", Kw::Background}, {"sn", Kw::Sn},
            {"sv", Kw::Sv}, {"upr", Kw::Upr}, {"ud", Kw::Ud}, {"field", Kw::Field},
            {"fldrslt", Kw::FldRslt}, {"cell", Kw::Cell}, {"nestcell", Kw::Cell},
            {"row", Kw::Row}, {"nestrow", Kw::Row}, {"emdash", Kw::Emdash},
            {"endash", Kw::Endash}, {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace},
            {"qmspace", Kw::Qmspace}, {"bullet", Kw::Bullet}, {"lquote", Kw::Lquote},
            {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote}, {"rdblquote", Kw::Rdblquote},
            {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"ltrmark", Kw::Ltrmark},
            {"rtlmark", Kw::Rtlmark}, {"rtlch", Kw::Rtlch}, {"ltrch", Kw::Ltrch},
            {"af", Kw::Af},
        };
        // Underline in any of its styles; \ulnone and \ul0 switch it off, \ulc is a colour.
        for (const char *w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                              "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                              "ulthldash", "ululdbwave", "ulw", "ulwave"})
            m.emplace(w, Kw::Ul);
        // Destinations whose content is never document text.
        for (const char *w : {"stylesheet", "info", "pict", "object", "fldinst", "header",
                              "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
                              "footerf", "footnote", "annotation", "atnid", "atnauthor", "xe",
                              "tc", "txe", "rxe", "bkmkstart", "bkmkend", "themedata",
                              "colorschememapping", "datastore", "latentstyles", "listtable",
                              "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl",
                              "mmathPr", "filetbl", "private", "pgdsctbl", "nonshppict", "shp",
                              "shpinst", "shprslt", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc",
                              "template", "userprops", "docvar", "wgrffmtfilter", "fchars",
                              "lchars", "pgptbl", "protusertbl", "objdata", "panose", "falt",
                              "pn", "pntxta", "pntxtb", "pnseclvl", "author", "operator",
                              "title", "subject", "keywords", "comment", "doccomm", "company",
                              "creatim", "revtim", "printim", "buptim", "passwordhash"})
            m.emplace(w, Kw::SkipDest);
        return m;
    }();
    return map;
}

class Parser
{
public:
    explicit Parser(const QByteArray &data, qsizetype maxChars = -1)
        : p_(data.constData()), end_(data.constData() + data.size()), maxChars_(maxChars)
    {
        pieces_.reserve(64);
    }

    void run();

    std::vector<Piece> pieces_;
    bool finalExplicit_ = false;     // paragraph properties set after the last \par
    CharState finalChr_;
    Qt::Alignment finalAlign_ = Qt::AlignLeft;
    bool finalHadText_ = false;
    QHash<int, FontInfo> fonts_;
    std::vector<QColor> colors_;     // invalid: automatic
    int deff_ = 0;
    std::optional<QColor> background_;
    bool ok_ = true;
    QString error_;
    bool tooLarge_ = false;

private:
    // Counts text as the box's Text does (a paragraph break is two characters) and stops
    // the parse once the document holds more than maxChars_.
    void countChars(qsizetype n)
    {
        chars_ += n;
        if (maxChars_ >= 0 && chars_ > maxChars_ && !tooLarge_) {
            tooLarge_ = true;
            fail(QStringLiteral("the document holds more than %L1 characters").arg(maxChars_));
            p_ = end_;
        }
    }

    void fail(const QString &why)
    {
        if (ok_) {
            ok_ = false;
            error_ = why;
        }
    }
    Group &top() { return stack_.back(); }

    void openGroup();
    bool closeGroup();                 // false: the document's outer group closed
    void controlWord();
    void handleWord(std::string_view name, bool hasParam, int param);
    bool skipGroupBody();
    void addFont();              // the current group is a Skip destination; false at the end

    void textByte(unsigned char b, bool raw);   // raw: as it stands in the file, not \'hh
    void textChar(char32_t c);
    void appendToSink(const QString &s);
    CharState effectiveState(const CharState &state, char32_t c) const;
    void flushBytes();
    void flushRun();
    void paragraph();
    int codePageForFont(int font) const;
    int currentCodePage() const;
    bool symbolFont() const;

    const char *p_;
    const char *end_;
    qsizetype maxChars_ = -1;
    qsizetype chars_ = 0;
    std::vector<Group> stack_;
    int ansiCodePage_ = 1252;
    bool starPending_ = false;
    int ucSkip_ = 0;

    // pending \'hh and raw bytes of a code page other than 1252, decoded together so
    // that double-byte characters come out whole
    QByteArray bytes_;
    int bytesCodePage_ = 1252;

    QString run_;
    CharState runChr_;
    CharState runBase_;   // the state the run's last character was read in
    bool paraHasText_ = false;

    // font table
    int fontNum_ = 0;
    bool fontOpen_ = false;
    FontInfo font_;
    // colour table
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    // background shape properties
    QString shapeName_;
    QString shapeValue_;
    QString lastShapeName_;
};

void appendUcs4(QString &s, char32_t c)
{
    if (c > 0xFFFF) {
        s.append(QChar(QChar::highSurrogate(c)));
        s.append(QChar(QChar::lowSurrogate(c)));
    } else {
        s.append(QChar(char16_t(c)));
    }
}

int clampedParam(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

void Parser::run()
{
    stack_.reserve(64);
    stack_.push_back(Group{});
    // The caller checked the "{\rtf" start; find the first brace.
    while (p_ < end_ && *p_ != '{')
        ++p_;
    if (p_ >= end_) {
        fail(QStringLiteral("not an RTF document"));
        return;
    }
    ++p_;
    bool closed = false;
    while (p_ < end_ && ok_) {
        if (top().dest == Dest::Skip) {
            if (!skipGroupBody())
                break;
            if (!closeGroup()) {
                closed = true;
                break;
            }
            continue;
        }
        const char c = *p_;
        if (c == '{') {
            ++p_;
            openGroup();
        } else if (c == '}') {
            ++p_;
            if (!closeGroup()) {
                closed = true;
                break;
            }
        } else if (c == '\\') {
            ++p_;
            controlWord();
        } else if (c == '\r' || c == '\n') {
            ++p_;
        } else {
            ++p_;
            if (c == '\t') {
                if (ucSkip_ > 0) {
                    --ucSkip_;
                } else {
                    flushBytes();
                    textChar(U'\t');
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // stray control bytes carry no text
            } else {
                textByte(static_cast<unsigned char>(c), true);
            }
        }
    }
    flushBytes();
    flushRun();
    if (!closed && ok_)
        fail(QStringLiteral("unexpected end of the document: a group is not closed"));
    finalChr_ = stack_.empty() ? CharState{} : top().chr;
    finalAlign_ = stack_.empty() ? Qt::AlignLeft : top().align;
    finalHadText_ = paraHasText_;
}

void Parser::openGroup()
{
    flushBytes();
    ucSkip_ = 0;
    starPending_ = false;
    if (int(stack_.size()) >= kMaxDepth) {
        fail(QStringLiteral("nesting too deep"));
        return;
    }
    stack_.push_back(stack_.back());
}

bool Parser::closeGroup()
{
    flushBytes();
    ucSkip_ = 0;
    starPending_ = false;
    const Dest dest = top().dest;
    if (dest == Dest::FontTable && fontOpen_ && !font_.name.isEmpty()) {
        // an entry whose name lacks the closing ';'
        addFont();
    } else if (dest == Dest::ShapeName) {
        lastShapeName_ = shapeName_.trimmed();
    } else if (dest == Dest::ShapeValue) {
        if (lastShapeName_ == QLatin1String("fillColor")) {
            bool okNum = false;
            const long long bgr = shapeValue_.trimmed().toLongLong(&okNum);
            if (okNum && bgr >= 0 && bgr <= 0xFFFFFF)
                background_ = QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
        }
    }
    if (stack_.size() <= 1)
        return false;
    stack_.pop_back();
    return true;
}

bool Parser::skipGroupBody()
{
    // Fast path through a discarded destination: only braces, escapes and \bin matter.
    int depth = 0;
    while (p_ < end_) {
        const char c = *p_++;
        if (c == '\\') {
            if (p_ >= end_)
                return false;
            if ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z')) {
                const char *start = p_;
                while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z')))
                    ++p_;
                const bool isBin = (p_ - start == 3) && std::string_view(start, 3) == "bin";
                long long n = 0;
                bool neg = false;
                if (p_ < end_ && *p_ == '-') {
                    neg = true;
                    ++p_;
                }
                while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
                    if (n < 1'000'000'000'000LL)
                        n = n * 10 + (*p_ - '0');
                    ++p_;
                }
                if (p_ < end_ && *p_ == ' ')
                    ++p_;
                if (isBin && !neg && n > 0)
                    p_ += std::min<long long>(n, end_ - p_);
            } else {
                ++p_;   // an escaped symbol, braces included
            }
        } else if (c == '{') {
            if (int(stack_.size()) + depth >= kMaxDepth) {
                fail(QStringLiteral("nesting too deep"));
                p_ = end_;
                return false;
            }
            ++depth;
        } else if (c == '}') {
            if (depth == 0)
                return true;   // the caller closes the group
            --depth;
        }
    }
    return false;
}

void Parser::addFont()
{
    fontOpen_ = false;
    font_.name = font_.name.trimmed();
    if (font_.name.isEmpty())
        return;
    if (fonts_.size() < kMaxFonts || fonts_.contains(fontNum_))
        fonts_.insert(fontNum_, font_);
}

void Parser::controlWord()
{
    if (p_ >= end_)
        return;
    const char c = *p_;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
        ++p_;
        if (c == '\'') {
            auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9') return h - '0';
                if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                return -1;
            };
            int value = -1;
            if (end_ - p_ >= 2 && hex(p_[0]) >= 0 && hex(p_[1]) >= 0) {
                value = hex(p_[0]) * 16 + hex(p_[1]);
                p_ += 2;
            } else if (p_ < end_ && hex(p_[0]) >= 0) {
                ++p_;   // half a byte: nothing to decode
            }
            starPending_ = false;
            if (ucSkip_ > 0) {
                --ucSkip_;
                return;
            }
            if (value >= 0)
                textByte(static_cast<unsigned char>(value), false);
            return;
        }
        if (c == '*') {
            starPending_ = true;
            return;
        }
        starPending_ = false;
        if (ucSkip_ > 0) {
            --ucSkip_;
            return;
        }
        switch (c) {
        case '\\': case '{': case '}':
            flushBytes();
            textChar(char32_t(c));
            break;
        case '~':
            flushBytes();
            textChar(U'\u00A0');
            break;
        case '_':
            flushBytes();
            textChar(U'\u2011');
            break;
        case '-':
            flushBytes();
            textChar(U'\u00AD');   // optional hyphen: a soft hyphen
            break;
        case '\r': case '\n':
            handleWord("par", false, 0);
            break;
        case '\t':
            flushBytes();
            textChar(U'\t');
            break;
        default:
            break;   // \| \: and unknown symbols carry no text
        }
        return;
    }

    const char *start = p_;
    while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z')))
        ++p_;
    const std::string_view name(start, std::size_t(p_ - start));
    bool hasParam = false;
    bool neg = false;
    long long value = 0;
    if (p_ < end_ && *p_ == '-' && end_ - p_ > 1 && p_[1] >= '0' && p_[1] <= '9') {
        neg = true;
        ++p_;
    }
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        hasParam = true;
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (*p_ - '0');
        ++p_;
    }
    if (p_ < end_ && *p_ == ' ')
        ++p_;
    const int param = clampedParam(neg ? -value : value);

    if (name == "bin") {
        // Binary data is never text; it also counts as the one fallback character.
        starPending_ = false;
        if (ucSkip_ > 0)
            --ucSkip_;
        if (hasParam && param > 0)
            p_ += std::min<long long>(param, end_ - p_);
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        starPending_ = false;
        return;
    }
    handleWord(name, hasParam, param);
}

void Parser::handleWord(std::string_view name, bool hasParam, int param)
{
    const bool star = starPending_;
    starPending_ = false;
    flushBytes();
    const auto &map = keywords();
    const auto it = map.find(name);
    Group &g = top();

    if (it == map.end()) {
        // An unknown word: inside {\* } the whole group goes; otherwise it is ignored.
        if (star && g.dest != Dest::Background && g.dest != Dest::Upr) {
            flushBytes();
            g.dest = Dest::Skip;
        }
        return;
    }
    const Kw kw = it->second;
    const bool on = !hasParam || param != 0;

    // Destinations first: they change what the group's text means.
    switch (kw) {
    case Kw::SkipDest:
        // Word's background is a shape; its properties are what we read.
        if (g.dest == Dest::Background && (name == "shp" || name == "shpinst"))
            return;
        g.dest = Dest::Skip;
        return;
    case Kw::FontTbl:
        flushBytes();
        g.dest = Dest::FontTable;
        fontOpen_ = false;
        return;
    case Kw::ColorTbl:
        flushBytes();
        g.dest = Dest::ColorTable;
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        return;
    case Kw::Background:
        flushBytes();
        g.dest = Dest::Background;
        return;
    case Kw::Sn:
        if (g.dest == Dest::Background) {
            g.dest = Dest::ShapeName;
            shapeName_.clear();
        } else if (g.dest != Dest::Upr) {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::Sv:
        if (g.dest == Dest::Background) {
            g.dest = Dest::ShapeValue;
            shapeValue_.clear();
        } else if (g.dest != Dest::Upr) {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::Upr:
        if (g.dest == Dest::Text) {
            flushBytes();
            g.dest = Dest::Upr;
        }
        return;
    case Kw::Ud:
        if (g.dest == Dest::Upr)
            g.dest = Dest::Text;
        else if (g.dest != Dest::Text)
            g.dest = Dest::Skip;
        return;
    case Kw::Field:
    case Kw::FldRslt:
        return;   // a field's result is ordinary text; its instruction is a Skip destination
    default:
        break;
    }

    switch (g.dest) {
    case Dest::FontTable:
        switch (kw) {
        case Kw::F:
            flushBytes();
            if (fontOpen_)
                addFont();
            fontNum_ = param;
            font_ = FontInfo{};
            fontOpen_ = true;
            break;
        case Kw::Fcharset:
            flushBytes();
            font_.charset = param;
            break;
        case Kw::Cpg:
            flushBytes();
            font_.codePage = param;
            break;
        case Kw::U:
            break;   // handled with the text below
        default:
            return;
        }
        if (kw != Kw::U)
            return;
        break;
    case Dest::ColorTable:
        switch (kw) {
        case Kw::Red: red_ = std::clamp(param, 0, 255); colorSet_ = true; break;
        case Kw::Green: green_ = std::clamp(param, 0, 255); colorSet_ = true; break;
        case Kw::Blue: blue_ = std::clamp(param, 0, 255); colorSet_ = true; break;
        default: break;
        }
        return;
    case Dest::Skip:
        return;
    case Dest::Background:
    case Dest::Upr:
        return;
    case Dest::ShapeName:
    case Dest::ShapeValue:
        if (kw != Kw::U)
            return;
        break;
    case Dest::Text:
        break;
    }

    CharState &chr = g.chr;
    switch (kw) {
    case Kw::Par:
        paragraph();
        break;
    case Kw::Row:
        paragraph();
        break;
    case Kw::Line:
        flushBytes();
        textChar(U'\u2028');
        break;
    case Kw::Tab:
    case Kw::Cell:
        flushBytes();
        textChar(U'\t');
        break;
    case Kw::Pard:
        g.align = Qt::AlignLeft;
        finalExplicit_ = true;
        break;
    case Kw::Plain:
        flushBytes();
        chr = CharState{};
        break;
    case Kw::F:
        flushBytes();
        chr.font = param;
        break;
    case Kw::Fs:
        chr.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
        break;
    case Kw::Cf:
        chr.fg = hasParam ? param : -1;
        break;
    case Kw::Cb:
    case Kw::Highlight:
        chr.bg = hasParam ? param : -1;
        break;
    case Kw::B: chr.bold = on; break;
    case Kw::I: chr.italic = on; break;
    case Kw::Ul: chr.underline = on; break;
    case Kw::UlNone: chr.underline = false; break;
    case Kw::V: chr.hidden = on; break;
    case Kw::Rtlch: chr.rtl = true; break;
    case Kw::Ltrch: chr.rtl = false; break;
    case Kw::Af:
        // The associated font of a right-to-left run is the font of its right-to-left text;
        // the associated fonts given for other scripts are not ours to show.
        if (chr.rtl)
            chr.rtlFont = param;
        break;
    case Kw::Ql: g.align = Qt::AlignLeft; finalExplicit_ = true; break;
    case Kw::Qr: g.align = Qt::AlignRight; finalExplicit_ = true; break;
    case Kw::Qc: g.align = Qt::AlignHCenter; finalExplicit_ = true; break;
    case Kw::Qj: g.align = Qt::AlignJustify; finalExplicit_ = true; break;
    case Kw::Deff: deff_ = param; break;
    case Kw::Ansicpg:
        flushBytes();
        ansiCodePage_ = param > 0 ? param : 1252;
        break;
    case Kw::Mac: flushBytes(); ansiCodePage_ = 10000; break;
    case Kw::Pc: flushBytes(); ansiCodePage_ = 437; break;
    case Kw::Pca: flushBytes(); ansiCodePage_ = 850; break;
    case Kw::Uc:
        g.uc = std::clamp(param, 0, kMaxUnicodeSkip);
        break;
    case Kw::U: {
        flushBytes();
        long long v = param;
        if (v < 0 && v >= -32768)
            v += 65536;
        char32_t cp = U'\uFFFD';
        if (v >= 0 && v <= 0x10FFFF) {
            cp = char32_t(v);
            // Symbol fonts are often written as U+F0xx; the byte is the glyph's place.
            if (cp >= 0xF020 && cp <= 0xF0FF && symbolFont())
                cp = detail::cp1252ToUnicode(static_cast<unsigned char>(cp & 0xFF));
        }
        textChar(cp);
        ucSkip_ = g.uc;
        break;
    }
    case Kw::Emdash: flushBytes(); textChar(U'\u2014'); break;
    case Kw::Endash: flushBytes(); textChar(U'\u2013'); break;
    case Kw::Emspace: flushBytes(); textChar(U'\u2003'); break;
    case Kw::Enspace: flushBytes(); textChar(U'\u2002'); break;
    case Kw::Qmspace: flushBytes(); textChar(U'\u2005'); break;
    case Kw::Bullet: flushBytes(); textChar(U'\u2022'); break;
    case Kw::Lquote: flushBytes(); textChar(U'\u2018'); break;
    case Kw::Rquote: flushBytes(); textChar(U'\u2019'); break;
    case Kw::Ldblquote: flushBytes(); textChar(U'\u201C'); break;
    case Kw::Rdblquote: flushBytes(); textChar(U'\u201D'); break;
    case Kw::Zwj: flushBytes(); textChar(U'\u200D'); break;
    case Kw::Zwnj: flushBytes(); textChar(U'\u200C'); break;
    case Kw::Ltrmark: flushBytes(); textChar(U'\u200E'); break;
    case Kw::Rtlmark: flushBytes(); textChar(U'\u200F'); break;
    default:
        break;
    }
}

int Parser::codePageForFont(int font) const
{
    auto it = fonts_.constFind(font < 0 ? deff_ : font);
    if (it == fonts_.constEnd())
        it = fonts_.constFind(deff_);
    if (it == fonts_.constEnd())
        return ansiCodePage_;
    if (it->codePage > 0)
        return it->codePage;
    const int cp = detail::codePageOfCharset(it->charset);
    return cp ? cp : ansiCodePage_;
}

int Parser::currentCodePage() const
{
    const Group &g = stack_.back();
    if (g.dest == Dest::FontTable) {
        if (font_.codePage > 0)
            return font_.codePage;
        const int cp = detail::codePageOfCharset(font_.charset);
        return cp ? cp : ansiCodePage_;
    }
    return codePageForFont(g.chr.rtl && g.chr.rtlFont >= 0 ? g.chr.rtlFont : g.chr.font);
}

bool Parser::symbolFont() const
{
    const Group &g = stack_.back();
    if (g.dest == Dest::FontTable)
        return font_.charset == 2;
    const auto it = fonts_.constFind(g.chr.font < 0 ? deff_ : g.chr.font);
    return it != fonts_.constEnd() && it->charset == 2;
}

void Parser::textByte(unsigned char b, bool raw)
{
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    const Dest dest = top().dest;
    if (dest == Dest::FontTable && raw && b == ';') {
        flushBytes();
        if (fontOpen_)
            addFont();
        return;
    }
    if (dest == Dest::ColorTable) {
        if (raw && b == ';') {
            if (colors_.size() < std::size_t(kMaxColors))
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSet_ = false;
        }
        return;
    }
    if (dest == Dest::Skip || dest == Dest::Background || dest == Dest::Upr)
        return;
    const int cp = currentCodePage();
    if (cp == 1252 && bytes_.isEmpty()) {
        textChar(detail::cp1252ToUnicode(b));
        return;
    }
    if (!bytes_.isEmpty() && cp != bytesCodePage_)
        flushBytes();
    bytesCodePage_ = cp;
    bytes_.append(char(b));
}

void Parser::flushBytes()
{
    if (bytes_.isEmpty())
        return;
    const QString s = detail::decodeCodePage(bytesCodePage_, bytes_.constData(), bytes_.size());
    bytes_.clear();
    for (const QChar ch : s)
        textChar(ch.unicode());
}

void Parser::textChar(char32_t c)
{
    const Group &g = stack_.back();
    switch (g.dest) {
    case Dest::FontTable:
        if (fontOpen_)
            appendUcs4(font_.name, c);
        return;
    case Dest::ShapeName:
        if (shapeName_.size() < 64)
            appendUcs4(shapeName_, c);
        return;
    case Dest::ShapeValue:
        if (shapeValue_.size() < 64)
            appendUcs4(shapeValue_, c);
        return;
    case Dest::Text:
        break;
    default:
        return;
    }
    if (g.chr.hidden)
        return;
    // Line ends inside a run would split Qt's blocks behind our back, and Qt reserves
    // some code points for its own frame structure.
    switch (c) {
    case 0: case U'\r': case U'\n':
        return;
    case 0x2029:
        paragraph();
        return;
    case 0x0B:   // a vertical tab is how a forced line break appears in plain text
        c = 0x2028;
        break;
    case 0xFDD0: case 0xFDD1: case 0xFFFC:
        c = 0xFFFD;
        break;
    default:
        break;
    }
    // Some editors keep a run of blanks by putting U+2006 before each blank of it; the
    // blanks alone are the text.
    if (c == U' ' && !run_.isEmpty() && run_.back() == QChar(0x2006))
        run_.chop(1);
    const CharState chr = effectiveState(g.chr, c);
    if (run_.isEmpty() || !(runChr_ == chr)) {
        flushRun();
        runChr_ = chr;
    }
    runBase_ = g.chr;
    appendUcs4(run_, c);
    paraHasText_ = true;
    countChars(c > 0xFFFF ? 2 : 1);
}

CharState Parser::effectiveState(const CharState &state, char32_t c) const
{
    // Right-to-left text shows in the font its run associates with it: all of a
    // right-to-left run, and letters of a right-to-left script anywhere. Blanks and
    // punctuation between such letters stay with them.
    CharState s = state;
    s.rtl = false;
    s.rtlFont = -1;
    if (state.rtlFont < 0)
        return s;
    bool useRtl = state.rtl;
    if (!useRtl) {
        const QChar::Direction dir = QChar::direction(c);
        if (dir == QChar::DirR || dir == QChar::DirAL)
            useRtl = true;
        else if (dir != QChar::DirL && !run_.isEmpty() && runBase_ == state
                 && runChr_.font == state.rtlFont)
            useRtl = true;
    }
    if (useRtl)
        s.font = state.rtlFont;
    return s;
}

void Parser::flushRun()
{
    if (run_.isEmpty())
        return;
    Piece piece;
    piece.chr = runChr_;
    piece.text = std::move(run_);
    pieces_.push_back(std::move(piece));
    run_ = QString();
}

void Parser::paragraph()
{
    flushBytes();
    flushRun();
    Piece mark;
    mark.par = true;
    mark.chr = top().chr;
    mark.align = top().align;
    mark.paraHadText = paraHasText_;
    pieces_.push_back(std::move(mark));
    paraHasText_ = false;
    finalExplicit_ = false;
    countChars(2);
}

QTextCharFormat toFormat(const CharState &s, const Parser &parser)
{
    QTextCharFormat f;
    auto font = parser.fonts_.constFind(s.font < 0 ? parser.deff_ : s.font);
    if (font == parser.fonts_.constEnd())
        font = parser.fonts_.constFind(parser.deff_);   // a font the table lacks
    if (font != parser.fonts_.constEnd() && !font->name.isEmpty()) {
        // The exact name, kept even when no such font is installed. The single-name
        // property goes along: Qt's format store hashes a list of families to one value
        // and would compare every stored format on each insertion.
        f.setFontFamilies(QStringList{font->name});
        f.setProperty(QTextFormat::FontFamily, font->name);
        // Diagram glyphs are drawn unsmoothed; done here, a load leaves the box nothing
        // to re-format.
        if (kv::data::isDiagramFontFamily(font->name))
            f.setFontStyleStrategy(QFont::NoAntialias);
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    auto colour = [&](int index) -> QColor {
        if (index < 0 || std::size_t(index) >= parser.colors_.size())
            return {};
        return parser.colors_[std::size_t(index)];
    };
    const QColor fg = colour(s.fg);
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = colour(s.bg);
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

} // namespace

namespace {

// Empties the document down to one block in the default formats, the cursor in it.
void clearDocument(QTextCursor &cursor)
{
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
}

// How a read meets the document: inserted at a cursor, or replacing all of it.
enum class Mode { Insert, InsertDocument, ReplaceDocument };

ReadResult read(QTextCursor &cursor, const QByteArray &data, Mode mode, qsizetype maxChars = -1)
{
    ReadResult result;
    if (cursor.isNull())
        return result;
    const bool wholeDocument = mode != Mode::Insert;
    if (!looksLikeRtf(data)) {
        result.rtf = false;
        QString text = decodePlainText(data);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (maxChars >= 0 && text.size() + text.count(QLatin1Char('\n')) > maxChars) {
            result.ok = false;
            result.tooLarge = true;
            result.error = QStringLiteral("the document holds more than %L1 characters").arg(maxChars);
            return result;
        }
        cursor.beginEditBlock();
        if (mode == Mode::ReplaceDocument)
            clearDocument(cursor);
        cursor.insertText(text);
        cursor.endEditBlock();
        return result;
    }

    Parser parser(data, maxChars);
    parser.run();
    result.ok = parser.ok_;
    result.error = parser.error_;
    result.background = parser.background_;
    if (parser.tooLarge_) {
        // Refused whole: the document stays as it was.
        result.tooLarge = true;
        result.background.reset();
        return result;
    }
    if (wholeDocument && !parser.pieces_.empty() && parser.pieces_.back().par) {
        // Word processors end every paragraph with \par, the last one included: that
        // mark closes the final paragraph instead of opening an empty one after it.
        const Piece mark = std::move(parser.pieces_.back());
        parser.pieces_.pop_back();
        parser.finalExplicit_ = true;
        parser.finalAlign_ = mark.align;
        parser.finalChr_ = mark.chr;
        parser.finalHadText_ = mark.paraHadText;
    }

    std::unordered_map<CharState, QTextCharFormat, CharStateHash> formats;
    auto formatOf = [&](const CharState &s) -> const QTextCharFormat & {
        auto it = formats.find(s);
        if (it == formats.end())
            it = formats.emplace(s, toFormat(s, parser)).first;
        return it->second;
    };

    cursor.beginEditBlock();
    if (mode == Mode::ReplaceDocument)
        clearDocument(cursor);
    else if (cursor.hasSelection())
        cursor.removeSelectedText();
    const QTextBlockFormat targetFormat = cursor.blockFormat();
    // Does the paragraph at the cursor hold anything besides what we insert?
    const bool targetEmpty = cursor.block().length() <= 1;
    // Left is the default: it is not set explicitly, so that a paragraph read from RTF has
    // the same format as one typed, and editing treats the two alike.
    auto setAlignment = [&](Qt::Alignment a) {
        QTextBlockFormat bf = cursor.blockFormat();
        if (a == Qt::AlignLeft)
            bf.clearProperty(QTextFormat::BlockAlignment);
        else
            bf.setAlignment(a);
        cursor.setBlockFormat(bf);
    };

    bool afterMark = false;   // the cursor's block was made by one of our marks
    for (const Piece &piece : parser.pieces_) {
        if (!piece.par) {
            cursor.insertText(piece.text, formatOf(piece.chr));
            continue;
        }
        const QTextCharFormat &markFormat = formatOf(piece.chr);
        if (!piece.paraHadText && cursor.block().length() <= 1)
            cursor.setBlockCharFormat(markFormat);
        setAlignment(piece.align);
        cursor.insertBlock(targetFormat, markFormat);
        afterMark = true;
    }
    // The final paragraph holds only inserted text: a new block with nothing after the
    // cursor, or the original block when it was empty.
    const bool finalAlone = afterMark ? cursor.positionInBlock() == cursor.block().length() - 1
                                      : targetEmpty;
    if (parser.finalExplicit_ || finalAlone) {
        setAlignment(parser.finalAlign_);
        if (!parser.finalHadText_ && cursor.block().length() <= 1)
            cursor.setBlockCharFormat(formatOf(parser.finalChr_));
    }
    cursor.endEditBlock();
    return result;
}

} // namespace

ReadResult insert(QTextCursor &cursor, const QByteArray &data)
{
    return read(cursor, data, Mode::Insert);
}

ReadResult insertDocument(QTextCursor &cursor, const QByteArray &data)
{
    return read(cursor, data, Mode::InsertDocument);
}

ReadResult replaceDocument(QTextDocument &doc, const QByteArray &data, qsizetype maxChars)
{
    QTextCursor cursor(&doc);
    return read(cursor, data, Mode::ReplaceDocument, maxChars);
}

} // namespace kv::rtf
