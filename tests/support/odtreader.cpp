/*
 * Reads an OpenDocument text file, given as bytes, into an OdtFile that tests can inspect.
 * readOdtBytes opens the bytes as a zip archive with libzip. readArchive lists the entries,
 * records how mimetype is stored, and passes styles.xml and content.xml to readXml. styles.xml
 * fills an OdtStyles sheet. content.xml is then read against the same sheet by ContentReader,
 * which turns each text:p or text:h into an OdtParagraph with its style resolved and its text
 * collapsed by ParagraphText. Failures end up as text in OdtFile::error; nothing is thrown.
 */
#include "odtreader.h"

#include "odtstyles.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cmath>

namespace tamlo::test {

namespace {

// Sizes are compared within 0.01 pt because they come from unit conversions and percentages. All
// other properties must match exactly.
bool sameLook(const OdtRun &a, const OdtRun &b)
{
    return a.fontName == b.fontName && std::abs(a.sizePt - b.sizePt) < 0.01 && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline;
}

// A paragraph's visible text as ODF white-space handling gives it: blanks, tabs and
// line ends in character data become one blank, none at the paragraph's start or end.
// Blanks from text:s and text:tab are kept as they are and do not count as
// character data, so a literal blank right after one of them at the start is dropped.
class ParagraphText
{
public:
    explicit ParagraphText(OdtParagraph &paragraph) : m_paragraph(paragraph) {}

    // m_afterWhite starts true, so white at the paragraph's start is dropped. In a stretch of
    // white only the first character is kept, as a blank. Example: "  a \t\n b" gives "a b". The
    // flag carries over between calls, so white split across several character events or spans
    // still collapses to one blank.
    void characters(QStringView data, const OdtRun &look)
    {
        for (const QChar c : data) {
            const bool white =
                c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
            if (white && m_afterWhite)
                continue;
            append(white ? QLatin1Char(' ') : c, look);
            m_afterWhite = m_trailingBlank = white;
        }
    }
    // The text is appended as it is and clears m_trailingBlank, so finish() never chops it.
    // m_afterWhite keeps its value.
    void element(const QString &text, const OdtRun &look)
    {
        for (const QChar c : text)
            append(c, look);
        m_trailingBlank = false;
    }
    // The collapsing above leaves at most one trailing blank. It is removed from both the text and
    // the last run, and a run left empty is dropped.
    void finish()
    {
        if (!m_trailingBlank)
            return;
        m_paragraph.text.chop(1);
        m_paragraph.runs.last().text.chop(1);
        if (m_paragraph.runs.last().text.isEmpty())
            m_paragraph.runs.removeLast();
    }

private:
    // Keeps text and runs in step: each character goes to both. A new run, copied from look with
    // its text cleared, starts whenever the look differs from the last run's, so neighbouring
    // spans that look alike merge into one run.
    void append(QChar c, const OdtRun &look)
    {
        m_paragraph.text += c;
        if (m_paragraph.runs.isEmpty() || !sameLook(m_paragraph.runs.last(), look)) {
            m_paragraph.runs.append(look);
            m_paragraph.runs.last().text.clear();
        }
        m_paragraph.runs.last().text += c;
    }

    OdtParagraph &m_paragraph;
    // True at the start, so leading white is dropped.
    bool m_afterWhite = true;
    // Whether the last character appended is a blank from character data.
    bool m_trailingBlank = false;
};

// Walks content.xml. Style elements go to the sheet as automatic styles, and each text:p and
// text:h becomes a paragraph. Other elements are stepped into, so paragraphs nested in lists or
// tables are found too.
class ContentReader
{
public:
    ContentReader(OdtStyles &styles, OdtFile &file) : m_styles(styles), m_file(file) {}

    void read(QXmlStreamReader &xml)
    {
        // Carries a fo:break-after from one paragraph into the next one's pageBreakBefore. A break
        // after the last paragraph is lost.
        bool breakNext = false;
        // Stops at the document's end or at the first XML error; readXml checks hasError()
        // afterwards.
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            // When read() returns true, it has consumed the whole style element.
            if (!xml.isStartElement() || m_styles.read(xml, true))
                continue;
            if (xml.namespaceUri() == odfns::Text && (xml.name() == u"p" || xml.name() == u"h"))
                breakNext = readParagraph(xml, breakNext);
        }
        // A file with no paragraphs still gets a page layout, chosen by page() from an empty
        // master name.
        if (m_file.paragraphs.isEmpty())
            m_file.page = m_styles.page(QString());
    }

private:
    // Reads the paragraph to its end; whether the next one starts a page.
    bool readParagraph(QXmlStreamReader &xml, bool breakBefore)
    {
        const QString styleName = xml.attributes().value(odfns::Text, QStringLiteral("style-name")).toString();
        ResolvedParagraph resolved = m_styles.paragraph(styleName);
        // The first paragraph's master page decides the page layout of the whole file.
        if (m_file.paragraphs.isEmpty())
            m_file.page = m_styles.page(resolved.masterPage);
        // A page break comes either from the paragraph's own style or from the previous
        // paragraph's break-after.
        resolved.paragraph.pageBreakBefore = resolved.paragraph.pageBreakBefore || breakBefore;
        // mark keeps the paragraph style's character look from before any span changes it.
        resolved.paragraph.mark = resolved.format;
        ParagraphText text(resolved.paragraph);
        // Reads up to and including this paragraph's end tag.
        readInline(xml, resolved.format, text);
        text.finish();
        m_file.paragraphs.append(resolved.paragraph);
        return resolved.breakAfter;
    }

    // Nested start elements are consumed whole by readInlineElement, so the first end tag met is
    // this element's own.
    void readInline(QXmlStreamReader &xml, const OdtRun &look, ParagraphText &text)
    {
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.isEndElement()) {
            if (xml.isCharacters())
                text.characters(xml.text(), look);
            else if (xml.isStartElement())
                readInlineElement(xml, look, text);
        }
    }

    void readInlineElement(QXmlStreamReader &xml, const OdtRun &look, ParagraphText &text)
    {
        // Frames, annotations and notes hold text of their own, not the paragraph's.
        if (xml.namespaceUri() != odfns::Text || xml.name() == u"note") {
            xml.skipCurrentElement();
        } else if (xml.name() == u"span") {
            const QString styleName = xml.attributes().value(odfns::Text, QStringLiteral("style-name")).toString();
            // The span's look is the outer look with the span's text style chain applied on top,
            // so nested spans stack.
            readInline(xml, m_styles.span(look, styleName), text);
        } else if (xml.name() == u"s") {
            const QStringView count = xml.attributes().value(odfns::Text, QStringLiteral("c"));
            // text:s with no c gives one blank. A c that is not a number reads as 0, which gives
            // none.
            text.element(QString(count.isEmpty() ? 1 : count.toInt(), QLatin1Char(' ')), look);
            xml.skipCurrentElement();
        } else if (xml.name() == u"tab" || xml.name() == u"line-break") {
            text.element(xml.name() == u"tab" ? QStringLiteral("\t") : QStringLiteral("\n"), look);
            xml.skipCurrentElement();
        } else {
            readInline(xml, look, text); // links, bookmarks and the like: their text is the paragraph's
        }
    }

    OdtStyles &m_styles;
    OdtFile &m_file;
};

QString xmlError(const QXmlStreamReader &xml, const char *entry)
{
    return QStringLiteral("%1, line %2: %3").arg(QLatin1String(entry)).arg(xml.lineNumber()).arg(xml.errorString());
}

void readXml(OdtFile &file, const QByteArray &styles, const QByteArray &content)
{
    OdtStyles sheet;
    // With automatic false, every style in styles.xml is stored as a common style, so content's
    // automatic styles can name any of them as a parent.
    QXmlStreamReader xml(styles);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            sheet.read(xml, false);
    if (xml.hasError()) {
        file.error = xmlError(xml, "styles.xml");
        return;
    }
    // clear() resets the reader and drops the old error, so the same object reads content.xml from
    // the start.
    xml.clear();
    xml.addData(content);
    ContentReader(sheet, file).read(xml);
    if (xml.hasError()) {
        file.error = xmlError(xml, "content.xml");
        return;
    }
    const OdtRun defaults = sheet.defaultFormat();
    file.defaultFontName = defaults.fontName;
    file.defaultSizePt = defaults.sizePt;
    file.language = sheet.defaultText(QStringLiteral("fo:language"));
    file.country = sheet.defaultText(QStringLiteral("fo:country"));
    // The sheet's first style problem, such as an unknown style, an unreadable length or no master
    // page, becomes the file's error. It is empty when there was none.
    file.error = sheet.error();
}

// The entry's bytes; nothing when the archive lacks it or it cannot be read.
std::optional<QByteArray> entry(zip_t *archive, const char *name)
{
    // The entry is looked up by name and opened by its index. The read must deliver exactly
    // stat.size bytes, or the entry counts as unreadable.
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) < 0)
        return std::nullopt;
    zip_file_t *file = zip_fopen_index(archive, stat.index, 0);
    if (!file)
        return std::nullopt;
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    return read == zip_int64_t(stat.size) ? std::optional(data) : std::nullopt;
}

void readArchive(OdtFile &file, zip_t *archive)
{
    // Names are taken in archive order, and libzip guesses their encoding.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        file.entries << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    zip_stat_t stat;
    // ODF requires the mimetype entry to be stored uncompressed. This records whether it is.
    file.mimetypeStored = zip_stat(archive, "mimetype", 0, &stat) == 0 && stat.comp_method == ZIP_CM_STORE;
    const std::optional<QByteArray> styles = entry(archive, "styles.xml");
    const std::optional<QByteArray> content = entry(archive, "content.xml");
    if (!styles || !content)
        file.error = QStringLiteral("styles.xml or content.xml missing or unreadable");
    else
        readXml(file, *styles, *content);
}

} // namespace

QStringList OdtFile::texts() const
{
    QStringList texts;
    for (const OdtParagraph &paragraph : paragraphs)
        texts << paragraph.text;
    return texts;
}

// Counts the paragraphs that start a new page, whether the break comes from their own style or
// from the paragraph before.
int OdtFile::pageBreaks() const
{
    return int(std::count_if(paragraphs.begin(), paragraphs.end(),
                             [](const OdtParagraph &paragraph) { return paragraph.pageBreakBefore; }));
}

OdtFile readOdt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        OdtFile failed;
        failed.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return failed;
    }
    return readOdtBytes(file.readAll());
}

OdtFile readOdtBytes(const QByteArray &bytes)
{
    OdtFile file;
    file.bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the buffer of `bytes` in place (freep 0). The archive is discarded before
    // return, while `bytes` is still alive.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    // ZIP_CHECKCONS has libzip check the archive's consistency when opening it.
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive) {
        readArchive(file, archive);
        zip_discard(archive); // frees the source too
    } else {
        file.error = QStringLiteral("not a zip archive: %1").arg(QString::fromUtf8(zip_error_strerror(&error)));
        // No archive took over the source, so it is freed here.
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return file;
}

} // namespace tamlo::test
