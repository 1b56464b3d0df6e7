#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tamlo {

// Character formatting in force for what is typed next.
struct CharFormat
{
    QString fontName = QStringLiteral("Times New Roman");
    double sizePt = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // Arial, which most of the show's documents are set in.
    static CharFormat arial(double sizePt, bool bold, bool italic = false, bool underline = false)
    {
        return {QStringLiteral("Arial"), sizePt, bold, italic, underline};
    }

    bool operator==(const CharFormat &) const = default;
};

enum class Alignment { Left, Center, Right };

struct TabStop
{
    enum class Kind { Left, Right };

    double positionCm = 0; // from the left page margin, whatever the paragraph's indent
    Kind kind = Kind::Left;
    bool dotLeader = false;

    bool operator==(const TabStop &) const = default;
};

// Paragraph formatting: a paragraph takes the format in force when it ends.
struct ParagraphFormat
{
    Alignment alignment = Alignment::Left;
    double leftIndentCm = 0;
    double firstLineIndentCm = 0; // negative for a hanging indent
    QList<TabStop> tabStops;
    // The word processor's automatic spacing (about one line) before and after.
    bool spaceBeforeAuto = false;
    bool spaceAfterAuto = false;
    bool keepWithNext = false; // on the page or column of the paragraph after it
    bool keepTogether = false; // all its lines on one page or column
    // An empty paragraph's height as a share of its font's size; 0 leaves it to the font's own
    // line height, which differs from one font standing in for another to the next.
    double emptyLineHeight = 0;

    // A stop at a position already taken replaces the one there; stops stay sorted.
    void addTabStop(const TabStop &stop);
    void clearTabStop(double positionCm);

    bool operator==(const ParagraphFormat &) const = default;
};

// The one page layout of the document. A4 portrait with 2.5 cm margins unless set.
struct PageSetup
{
    double widthCm = 21.0;
    double heightCm = 29.7;
    double topCm = 2.5;
    double bottomCm = 2.5;
    double leftCm = 2.5;
    double rightCm = 2.5;
    int columns = 1;
    double columnGapCm = 0;

    bool landscape() const { return widthCm > heightCm; }
    // Between the side margins, on a page of one column.
    double lineWidthCm() const { return widthCm - leftCm - rightCm; }
    // Swaps width and height when the orientation changes, as a word processor does.
    void setLandscape(bool on);
};

// The distinct formats a document uses, numbered in order of first use. Paragraphs in a row
// mostly share one, so the last one found is tried first.
template <typename T> class FormatTable
{
public:
    qsizetype indexOf(const T &value)
    {
        if (m_last >= 0 && m_values[m_last] == value)
            return m_last;
        m_last = m_values.indexOf(value);
        if (m_last < 0) {
            m_values.append(value);
            m_last = m_values.size() - 1;
        }
        return m_last;
    }
    QList<T> &values() { return m_values; }
    const QList<T> &values() const { return m_values; }

private:
    QList<T> m_values;
    qsizetype m_last = -1;
};

// A word-processor document typed at an insertion point that only moves
// forward, written as an OpenDocument text file.
class OdtDocument
{
public:
    CharFormat &font() { return m_font; }
    ParagraphFormat &paragraphFormat() { return m_paragraphFormat; }
    PageSetup &pageSetup() { return m_page; }

    // Blanks and tabs are kept as typed; a line end (CR LF, CR or LF) ends the
    // paragraph. Characters XML cannot hold are dropped.
    void typeText(const QString &text);
    void typeParagraph(int count = 1); // ends the paragraph, then `count` - 1 empty ones
    // As typeParagraph, these paragraphs kept with the one after them or not; the format in force stays.
    void typeParagraphKeepingWithNext(bool keep, int count = 1);
    // What is typed after it starts on a new page.
    void insertPageBreak();
    // Adds a tab stop to every paragraph typed so far and to those that follow.
    void addTabStopEverywhere(const TabStop &stop);

    // The .odt file's bytes; empty with the reason in `error` when it cannot be built.
    QByteArray toOdt(QString *error) const;
    // Replaces the file as a whole, or leaves the old one byte for byte and says why (see writeWholeFile).
    bool save(const QString &path, QString *error) const;

private:
    struct Run
    {
        QString text;
        CharFormat format;
    };
    // How a paragraph looks: the format in force when it ended, whether a page starts with it,
    // the font of its mark, which sizes the line even when the paragraph is empty, and the fixed
    // height of an empty one (0: none).
    struct ParagraphStyle
    {
        ParagraphFormat format;
        bool pageBreakBefore = false;
        CharFormat markFont;
        double lineHeightPt = 0;

        bool operator==(const ParagraphStyle &) const = default;
    };
    struct Styles
    {
        FormatTable<ParagraphStyle> paragraphs;
        FormatTable<CharFormat> texts;
    };

    // A paragraph goes into content.xml's text as it ends, so a long document keeps no paragraphs.
    void endParagraph();
    ParagraphStyle styleInForce() const;
    // The paragraph being typed, as it would end now, with its styles added to `styles`.
    QByteArray lastParagraphXml(Styles &styles) const;
    // The default font first, then every font the styles use.
    static QStringList fontNames(const Styles &styles);
    static QByteArray contentXml(const Styles &styles, const QByteArray &body, const QByteArray &lastParagraph);
    QByteArray stylesXml(const QStringList &fonts) const;

    CharFormat m_font;
    ParagraphFormat m_paragraphFormat;
    PageSetup m_page;
    QList<Run> m_runs; // of the paragraph being typed
    bool m_pageBreakBefore = false;
    Styles m_styles;   // of the paragraphs ended so far
    QByteArray m_body; // the paragraphs ended so far, as content.xml's text
};

} // namespace tamlo
