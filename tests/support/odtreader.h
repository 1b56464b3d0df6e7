#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tamlo::test {

// A run of text with every character property resolved.
struct OdtRun
{
    QString text;
    QString fontName;
    double sizePt = 0;
    bool bold = false, italic = false, underline = false;
};

struct OdtTabStop
{
    double positionCm = 0;
    bool right = false;
    bool dotLeader = false;
};

struct OdtParagraph
{
    // Visible text by ODF white-space rules: text:s c=N gives N blanks, text:tab '\t',
    // text:line-break '\n'; blanks in character data collapse to one and are dropped
    // at the start and end of the paragraph.
    QString text;
    // Adjacent runs of the same look are one; properties resolved from the default
    // style through the named parent styles and the paragraph's style to the spans'.
    QList<OdtRun> runs;
    QString alignment = QStringLiteral("start"); // "start", "center", "end" or "justify"
    double leftIndentCm = 0, firstLineIndentCm = 0, marginTopCm = 0, marginBottomCm = 0;
    QString lineHeight; // fo:line-height as written, e.g. "100%"; empty when no style sets it
    QList<OdtTabStop> tabStops;
    bool pageBreakBefore = false;
    bool keepWithNext = false; // fo:keep-with-next="always"
    bool keepTogether = false; // fo:keep-together="always"
    OdtRun mark; // the paragraph's own character properties (no text): what sizes an empty line
};

struct OdtPageLayout
{
    double widthCm = 0, heightCm = 0, topCm = 0, bottomCm = 0, leftCm = 0, rightCm = 0;
    QString orientation;
    int columns = 1;
    double columnGapCm = 0;
};

// What a reader of an OpenDocument text file sees in it.
struct OdtFile
{
    QString error; // empty when read well
    QByteArray bytes;
    QStringList entries; // zip entry names in order
    bool mimetypeStored = false;
    QList<OdtParagraph> paragraphs;
    OdtPageLayout page; // of the first paragraph's master page
    // From the default paragraph style.
    QString defaultFontName;
    double defaultSizePt = 0;
    QString language, country;

    QStringList texts() const;
    int pageBreaks() const;
};

OdtFile readOdt(const QString &path);
OdtFile readOdtBytes(const QByteArray &bytes);

} // namespace tamlo::test
