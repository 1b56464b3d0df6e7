#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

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
    // Swaps width and height when the orientation changes, as a word processor does.
    void setLandscape(bool on);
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
    // What is typed after it starts on a new page.
    void insertPageBreak();
    // Adds a tab stop to every paragraph typed so far and to those that follow.
    void addTabStopEverywhere(const TabStop &stop);

    // The .odt file's bytes; empty with the reason in `error` when it cannot be built.
    QByteArray toOdt(QString *error) const;
    // Replaces the file as a whole, or leaves the old one byte for byte.
    bool save(const QString &path, QString *error) const;

private:
    struct Run
    {
        QString text;
        CharFormat format;
    };
    struct Paragraph
    {
        QList<Run> runs;
        ParagraphFormat format;
        bool pageBreakBefore = false;
        CharFormat markFont; // sizes the line even when the paragraph is empty
    };

    void endParagraph();
    // The paragraph being typed, with the format in force.
    Paragraph lastParagraph() const;
    // Every paragraph in order, the one being typed last.
    template <typename Visit> void forEachParagraph(Visit visit) const;
    // The default font first, then every font a run uses.
    QStringList fontNames() const;
    QByteArray contentXml() const;
    QByteArray stylesXml(const QStringList &fonts) const;

    CharFormat m_font;
    ParagraphFormat m_paragraphFormat;
    PageSetup m_page;
    std::deque<Paragraph> m_done; // never moved as it grows
    Paragraph m_current;
};

} // namespace tamlo
