/*
 * Builds an OpenDocument text file in memory. typeText gathers text into runs, each carrying the
 * font in force. Each paragraph end writes its runs straight into the body XML, naming a paragraph
 * style and text styles by their index in the style tables. toOdt works on a copy of those tables
 * and renders the paragraph still open. It then writes styles.xml, content.xml, the manifest and
 * settings.xml, and zips them with libzip, storing "mimetype" first and uncompressed. content.xml
 * is a frame built with QXmlStreamWriter, with the body spliced in at a comment marker. save
 * writes the bytes with writeWholeFile.
 */
#include "odtdocument.h"

#include "wholefile.h"

#include <QStringEncoder>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace tamlo {

namespace {

// Namespace URIs; startDocument declares only those whose prefix a part asks for.
const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString FoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString SvgNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString MetaNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QString ConfigNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");
const QString ManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
// Both the content of the first, uncompressed zip entry and the media type of the manifest's root
// entry.
const QByteArray MimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
const QString DefaultFont = QStringLiteral("Times New Roman");
// What a word processor's automatic spacing amounts to: 14 pt.
constexpr double AutoSpacingCm = 14 * 2.54 / 72;

QString buildError()
{
    return QStringLiteral("Dokument se nepodařilo sestavit.");
}

// The Char production of XML 1.0.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Drops what XML 1.0 cannot hold, lone surrogates included.
bool isXmlSafe(const QString &text)
{
    // Checked per UTF-16 unit, so any surrogate, even one in a valid pair, sends the text to the
    // slow path below, which keeps valid pairs.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSurrogate() && isXmlChar(c.unicode()); });
}

QString xmlSafe(const QString &text)
{
    // The common case returns the text itself, with nothing rebuilt.
    if (isXmlSafe(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A well-formed pair is copied whole. A lone surrogate or a control character is dropped:
        // "a", U+0001, "b" becomes "ab".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            out += c;
        }
    }
    return out;
}

// C-locale numbers, never a decimal comma, whatever the program's locale.
QString number(double value)
{
    // QString::number ignores the locale. Three decimals are kept, then trailing zeros and a bare
    // point are cut: 1.25 gives "1.25", 2.0 gives "2", and -0.0001 gives "-0.000", then "-0.",
    // then "-0", and finally "0".
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString cm(double value)
{
    return number(value) + QLatin1String("cm");
}

QString fontFamily(const QString &name)
{
    // The name is wrapped in whichever quote it does not contain, so a family with an apostrophe
    // stays one value.
    const QChar quote = name.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
    return quote + name + quote;
}

QString alignmentName(Alignment alignment)
{
    // Left falls through to "start"; Right maps to "end".
    switch (alignment) {
    case Alignment::Center:
        return QStringLiteral("center");
    case Alignment::Right:
        return QStringLiteral("end");
    case Alignment::Left:
        break;
    }
    return QStringLiteral("start");
}

void startDocument(QXmlStreamWriter &w, const QString &root, const QStringList &prefixes)
{
    // The order of this list fixes the order in which namespaces are declared; a prefix not listed
    // here is ignored.
    static const QList<std::pair<QString, QString>> known = {
        {QStringLiteral("office"), OfficeNs}, {QStringLiteral("style"), StyleNs},  {QStringLiteral("text"), TextNs},
        {QStringLiteral("table"), TableNs},   {QStringLiteral("fo"), FoNs},        {QStringLiteral("svg"), SvgNs},
        {QStringLiteral("meta"), MetaNs},     {QStringLiteral("config"), ConfigNs}};
    w.writeStartDocument();
    w.writeStartElement(root);
    for (const auto &[prefix, uri] : known)
        if (prefixes.contains(prefix))
            w.writeNamespace(uri, prefix);
    w.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
}

// writeEndDocument closes every element still open, which settingsXml and stylesXml rely on. A
// writer error yields empty bytes, and toOdt treats empty bytes as a failed part.
QByteArray finish(QXmlStreamWriter &w, const QByteArray &xml)
{
    w.writeEndDocument();
    return w.hasError() ? QByteArray() : xml;
}

// Each font is declared under its own name; text properties refer to it through style:font-name,
// so every font a style uses must be listed here.
void writeFontFaces(QXmlStreamWriter &w, const QStringList &fonts)
{
    w.writeStartElement(QStringLiteral("office:font-face-decls"));
    for (const QString &font : fonts) {
        w.writeEmptyElement(QStringLiteral("style:font-face"));
        w.writeAttribute(QStringLiteral("style:name"), font);
        w.writeAttribute(QStringLiteral("svg:font-family"), fontFamily(font));
    }
    w.writeEndElement();
}

// Single-spaced Times New Roman 12 pt in Czech, no space between paragraphs.
void writeDefaultStyles(QXmlStreamWriter &w)
{
    w.writeStartElement(QStringLiteral("style:default-style"));
    w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    w.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
    w.writeAttribute(QStringLiteral("fo:margin-top"), cm(0));
    w.writeAttribute(QStringLiteral("fo:margin-bottom"), cm(0));
    w.writeAttribute(QStringLiteral("fo:line-height"), QStringLiteral("100%"));
    w.writeAttribute(QStringLiteral("style:tab-stop-distance"), cm(1.25));
    w.writeEmptyElement(QStringLiteral("style:text-properties"));
    w.writeAttribute(QStringLiteral("style:font-name"), DefaultFont);
    w.writeAttribute(QStringLiteral("fo:font-family"), fontFamily(DefaultFont));
    w.writeAttribute(QStringLiteral("fo:font-size"), QStringLiteral("12pt"));
    w.writeAttribute(QStringLiteral("fo:language"), QStringLiteral("cs"));
    w.writeAttribute(QStringLiteral("fo:country"), QStringLiteral("CZ"));
    w.writeEndElement();
    // The empty common parent of every P style written in content.xml.
    w.writeEmptyElement(QStringLiteral("style:style"));
    w.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
    w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    w.writeAttribute(QStringLiteral("style:class"), QStringLiteral("text"));
}

void writePageLayout(QXmlStreamWriter &w, const PageSetup &page)
{
    w.writeStartElement(QStringLiteral("style:page-layout"));
    // The only page layout; the "Standard" master page in stylesXml refers to it by this name.
    w.writeAttribute(QStringLiteral("style:name"), QStringLiteral("pm1"));
    w.writeStartElement(QStringLiteral("style:page-layout-properties"));
    w.writeAttribute(QStringLiteral("fo:page-width"), cm(page.widthCm));
    w.writeAttribute(QStringLiteral("fo:page-height"), cm(page.heightCm));
    w.writeAttribute(QStringLiteral("style:print-orientation"),
                     page.landscape() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("fo:margin-top"), cm(page.topCm));
    w.writeAttribute(QStringLiteral("fo:margin-bottom"), cm(page.bottomCm));
    w.writeAttribute(QStringLiteral("fo:margin-left"), cm(page.leftCm));
    w.writeAttribute(QStringLiteral("fo:margin-right"), cm(page.rightCm));
    // Column attributes are written only for two or more columns.
    if (page.columns > 1) {
        w.writeEmptyElement(QStringLiteral("style:columns"));
        w.writeAttribute(QStringLiteral("fo:column-count"), QString::number(page.columns));
        w.writeAttribute(QStringLiteral("fo:column-gap"), cm(page.columnGapCm));
    }
    w.writeEndElement();
    w.writeEndElement();
}

// Taken by value so sorting leaves the caller's list alone; stable so stops at the same position
// keep their order.
void writeTabStops(QXmlStreamWriter &w, QList<TabStop> stops)
{
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TabStop &a, const TabStop &b) { return a.positionCm < b.positionCm; });
    w.writeStartElement(QStringLiteral("style:tab-stops"));
    for (const TabStop &stop : std::as_const(stops)) {
        w.writeEmptyElement(QStringLiteral("style:tab-stop"));
        w.writeAttribute(QStringLiteral("style:position"), cm(stop.positionCm));
        // A left stop writes no type attribute.
        if (stop.kind == TabStop::Kind::Right)
            w.writeAttribute(QStringLiteral("style:type"), QStringLiteral("right"));
        if (stop.dotLeader) {
            w.writeAttribute(QStringLiteral("style:leader-style"), QStringLiteral("dotted"));
            w.writeAttribute(QStringLiteral("style:leader-text"), QStringLiteral("."));
        }
    }
    w.writeEndElement();
}

// Declared ahead because writeParagraphStyle calls it before its definition.
void writeTextProperties(QXmlStreamWriter &w, const CharFormat &format);

// A paragraph's style carries the font of its mark, as a word processor keeps
// it: an empty line is as tall as the text around it.
void writeParagraphStyle(QXmlStreamWriter &w, const QString &name, const ParagraphFormat &format, bool pageBreak,
                         const CharFormat &markFont, double lineHeightPt)
{
    w.writeStartElement(QStringLiteral("style:style"));
    w.writeAttribute(QStringLiteral("style:name"), name);
    w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
    w.writeAttribute(QStringLiteral("style:parent-style-name"), QStringLiteral("Standard"));
    w.writeStartElement(QStringLiteral("style:paragraph-properties"));
    w.writeAttribute(QStringLiteral("fo:text-align"), alignmentName(format.alignment));
    w.writeAttribute(QStringLiteral("fo:margin-left"), cm(format.leftIndentCm));
    w.writeAttribute(QStringLiteral("fo:text-indent"), cm(format.firstLineIndentCm));
    // A set "auto" flag gives about 0.494 cm; otherwise the margin is 0.
    w.writeAttribute(QStringLiteral("fo:margin-top"), cm(format.spaceBeforeAuto ? AutoSpacingCm : 0));
    w.writeAttribute(QStringLiteral("fo:margin-bottom"), cm(format.spaceAfterAuto ? AutoSpacingCm : 0));
    // A fixed height is written only when lineHeightPt is positive. styleInForce sets it only for
    // a paragraph with no runs.
    if (lineHeightPt > 0)
        w.writeAttribute(QStringLiteral("fo:line-height"), number(lineHeightPt) + QLatin1String("pt"));
    if (pageBreak)
        w.writeAttribute(QStringLiteral("fo:break-before"), QStringLiteral("page"));
    if (format.keepWithNext)
        w.writeAttribute(QStringLiteral("fo:keep-with-next"), QStringLiteral("always"));
    if (format.keepTogether)
        w.writeAttribute(QStringLiteral("fo:keep-together"), QStringLiteral("always"));
    if (!format.tabStops.isEmpty())
        writeTabStops(w, format.tabStops);
    w.writeEndElement();
    writeTextProperties(w, markFont);
    w.writeEndElement();
}

void writeTextProperties(QXmlStreamWriter &w, const CharFormat &format)
{
    w.writeEmptyElement(QStringLiteral("style:text-properties"));
    w.writeAttribute(QStringLiteral("style:font-name"), format.fontName);
    w.writeAttribute(QStringLiteral("fo:font-size"), number(format.sizePt) + QLatin1String("pt"));
    w.writeAttribute(QStringLiteral("fo:font-weight"), format.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    w.writeAttribute(QStringLiteral("fo:font-style"),
                     format.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    w.writeAttribute(QStringLiteral("style:text-underline-style"),
                     format.underline ? QStringLiteral("solid") : QStringLiteral("none"));
    // Width and colour are added only when there is an underline.
    if (format.underline) {
        w.writeAttribute(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
        w.writeAttribute(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
    }
}

void writeTextStyle(QXmlStreamWriter &w, const QString &name, const CharFormat &format)
{
    w.writeStartElement(QStringLiteral("style:style"));
    w.writeAttribute(QStringLiteral("style:name"), name);
    w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("text"));
    writeTextProperties(w, format);
    w.writeEndElement();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The body is the bulk of a large document, so it is written as UTF-8 straight into content.xml's
// buffer rather than piece by piece through the stream writer; it takes the place of a marker.
class BodyText
{
public:
    // The exact text QXmlStreamWriter writes for the comment "body" that contentXml places inside
    // office:text.
    static constexpr char Marker[] = "<!--body-->";

    explicit BodyText(QByteArray &out) : m_out(out) {}

    // `Runs` holds items with a run's text and format; a run's style is numbered in `textStyles`.
    template <typename Runs> void paragraph(qsizetype style, const Runs &runs, FormatTable<CharFormat> &textStyles)
    {
        // Table indexes start at 0 and style names at 1, matching contentXml's i + 1 numbering.
        m_out += "<text:p text:style-name=\"P";
        m_out += QByteArray::number(style + 1);
        m_out += "\">";
        // Starts null for the paragraph's first run. Afterwards it holds the last character of the
        // previous run, so spaces at the start of a run know what stands before them. back() needs
        // a non-empty run, which typeText ensures because it never adds an empty piece.
        QChar before;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            m_out += "<text:span text:style-name=\"T";
            m_out += QByteArray::number(textStyles.indexOf(runs[i].format) + 1);
            m_out += "\">";
            runText(runs[i].text, before, i + 1 < runs.size());
            m_out += "</text:span>";
            before = runs[i].text.back();
        }
        m_out += "</text:p>";
    }

private:
    void utf8(QStringView text)
    {
        // The buffer grows by the encoder's worst case, is written in place, and is trimmed back
        // to where writing ended, with no temporary array.
        const qsizetype size = m_out.size();
        m_out.resize(size + m_encoder.requiredSpace(text.size()));
        const char *end = m_encoder.appendToBuffer(m_out.data() + size, text);
        m_out.resize(end - m_out.constData());
    }

    void escaped(QStringView text)
    {
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // Only &, < and > are escaped; element content needs no quote escaping.
            const char *entity = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : nullptr;
            if (!entity)
                continue;
            utf8(text.sliced(from, i - from));
            m_out += entity;
            from = i + 1;
        }
        utf8(text.sliced(from));
    }

    // A blank stays literal only between a character before it and anything after it, so that ODF's
    // white-space collapsing gives back exactly what was typed; every other blank becomes text:s.
    // `before` is the paragraph's character before the run.
    void runText(QStringView text, QChar before, bool moreFollows)
    {
        // A tab becomes text:tab, a stretch without blanks is escaped as it is, and a stretch of
        // spaces is handled below.
        for (qsizetype i = 0; i < text.size();) {
            if (text[i] == QLatin1Char('\t')) {
                m_out += "<text:tab/>";
                ++i;
                continue;
            }
            qsizetype end = i;
            if (text[i] != QLatin1Char(' ')) {
                while (end < text.size() && !isBlank(text[end]))
                    ++end;
                escaped(text.sliced(i, end - i));
                i = end;
                continue;
            }
            while (end < text.size() && text[end] == QLatin1Char(' '))
                ++end;
            // For "a  b" in one run, previous is 'a' and more follows. One literal space is
            // written, and the second space becomes <text:s/>. Spaces that open the paragraph,
            // follow a tab or end the last run have no literal space, so all of them become
            // text:s.
            const QChar previous = i > 0 ? text[i - 1] : before;
            const bool atEnd = end == text.size() && !moreFollows;
            qsizetype blanks = end - i;
            if (!previous.isNull() && !isBlank(previous) && !atEnd) {
                m_out += ' ';
                --blanks;
            }
            if (blanks == 1)
                m_out += "<text:s/>";
            else if (blanks > 1)
                m_out += "<text:s text:c=\"" + QByteArray::number(blanks) + "\"/>";
            i = end;
        }
    }

    QByteArray &m_out;
    // Stateless, so each append is encoded on its own with no state carried over.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

// libzip handles released however building ends.
struct ZipSourceFree
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
struct ZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

bool addEntry(zip_t *archive, const char *name, const QByteArray &data, bool stored)
{
    // The source reads the caller's bytes without taking ownership; they must live until
    // zip_close. In zipped, the entries list holds them until then.
    zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source whose add failed still belongs to the caller; once added, the archive owns it.
        zip_source_free(source);
        return false;
    }
    // The fastest deflate level: a catalogue's content is large and repetitive, so it still packs well.
    return zip_set_file_compression(archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                    stored ? 0 : 1) == 0;
}

QByteArray readAll(zip_source_t *source)
{
    // The size comes from seeking to the end. A failure, a size of zero or a short read all give
    // empty bytes.
    if (zip_source_open(source) < 0)
        return {};
    QByteArray bytes;
    if (zip_source_seek(source, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(source);
        if (size > 0 && zip_source_seek(source, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(source, bytes.data(), zip_uint64_t(size)) != size)
                bytes.clear();
        }
    }
    zip_source_close(source);
    return bytes;
}

// The zip in memory; `entries` in order, the first one stored uncompressed.
QByteArray zipped(const QList<std::pair<const char *, QByteArray>> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty in-memory source that the archive is written into.
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer)
        return {};
    // ZIP_TRUNCATE starts an archive with no entries.
    ZipArchive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr));
    if (!archive)
        return {};
    zip_source_keep(buffer.get()); // the archive now holds it too; we still read it after closing
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!addEntry(archive.get(), entries[i].first, entries[i].second, i == 0))
            return {};
    // On failure the ZipArchive discards the archive; the buffer is still freed by ZipSource.
    if (zip_close(archive.get()) < 0)
        return {};
    // A successful zip_close has already freed the archive, so the pointer is released rather than
    // discarded a second time.
    archive.release();
    return readAll(buffer.get());
}

QByteArray manifestXml()
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("manifest:manifest"));
    w.writeNamespace(ManifestNs, QStringLiteral("manifest"));
    w.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
    // The root entry "/" carries the document's media type and, below, its version.
    const QList<std::pair<QString, QString>> files = {{QStringLiteral("/"), QString::fromLatin1(MimeType)},
                                                      {QStringLiteral("styles.xml"), QStringLiteral("text/xml")},
                                                      {QStringLiteral("content.xml"), QStringLiteral("text/xml")},
                                                      {QStringLiteral("settings.xml"), QStringLiteral("text/xml")}};
    for (const auto &[path, type] : files) {
        w.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        w.writeAttribute(QStringLiteral("manifest:full-path"), path);
        if (path == QLatin1String("/"))
            w.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.2"));
        w.writeAttribute(QStringLiteral("manifest:media-type"), type);
    }
    return finish(w, xml);
}

// Tab stops count from the page margin, not from each paragraph's indent as
// LibreOffice would otherwise take them.
QByteArray settingsXml()
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    startDocument(w, QStringLiteral("office:document-settings"), {QStringLiteral("office"), QStringLiteral("config")});
    w.writeStartElement(QStringLiteral("office:settings"));
    w.writeStartElement(QStringLiteral("config:config-item-set"));
    w.writeAttribute(QStringLiteral("config:name"), QStringLiteral("ooo:configuration-settings"));
    w.writeStartElement(QStringLiteral("config:config-item"));
    w.writeAttribute(QStringLiteral("config:name"), QStringLiteral("TabsRelativeToIndent"));
    w.writeAttribute(QStringLiteral("config:type"), QStringLiteral("boolean"));
    w.writeCharacters(QStringLiteral("false"));
    // finish closes the config item, the item set, the settings and the root.
    return finish(w, xml);
}

} // namespace

void PageSetup::setLandscape(bool on)
{
    // Swaps only on a change of orientation, so setting landscape twice leaves the page as it was.
    if (on != landscape())
        std::swap(widthCm, heightCm);
}

void OdtDocument::typeText(const QString &text)
{
    // The text is cleaned first. Each "\r\n", lone "\r" or lone "\n" ends one paragraph:
    // "a\r\nb\n\nc" ends paragraphs "a", "b" and an empty one, and leaves "c" open.
    const QString safe = xmlSafe(text);
    const QStringView all(safe);
    const auto add = [this, &safe](QStringView piece) {
        if (piece.isEmpty())
            return;
        // Text in the same font as the last run joins that run, so several typeText calls in one
        // font make one span.
        if (!m_runs.isEmpty() && m_runs.last().format == m_font)
            m_runs.last().text += piece;
        else // the typed text itself when it is all one piece, without a copy
            m_runs.append({piece.size() == safe.size() ? safe : piece.toString(), m_font});
    };
    qsizetype from = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        add(all.sliced(from, i - from));
        if (c == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
        endParagraph();
    }
    // Text after the last line break stays in the open paragraph.
    add(all.sliced(from));
}

void OdtDocument::typeParagraph(int count)
{
    for (int i = 0; i < count; ++i)
        endParagraph();
}

void OdtDocument::typeParagraphKeepingWithNext(bool keep, int count)
{
    // The keep applies to the paragraphs ended here, every one of them when count is above 1; the
    // setting in force before is then restored.
    const bool inForce = m_paragraphFormat.keepWithNext;
    m_paragraphFormat.keepWithNext = keep;
    typeParagraph(count);
    m_paragraphFormat.keepWithNext = inForce;
}

void OdtDocument::insertPageBreak()
{
    // An empty paragraph already starting a page is ended too, so that two
    // breaks in a row leave an empty page between them as a word processor does.
    if (!m_runs.isEmpty() || m_pageBreakBefore)
        endParagraph();
    // Applied to the next paragraph to end and cleared by endParagraph.
    m_pageBreakBefore = true;
}

void ParagraphFormat::addTabStop(const TabStop &stop)
{
    // A stop already at the same position is replaced, and the new one goes before the first stop
    // further right, so the list stays sorted.
    clearTabStop(stop.positionCm);
    const auto at = std::find_if(tabStops.begin(), tabStops.end(),
                                 [&stop](const TabStop &s) { return s.positionCm > stop.positionCm; });
    tabStops.insert(at, stop);
}

void ParagraphFormat::clearTabStop(double positionCm)
{
    // Positions within 0.001 cm count as the same.
    tabStops.removeIf([positionCm](const TabStop &s) { return qAbs(s.positionCm - positionCm) < 0.001; });
}

// The paragraphs typed so far take their format from their styles, so the styles take the stop.
void OdtDocument::addTabStopEverywhere(const TabStop &stop)
{
    for (ParagraphStyle &style : m_styles.paragraphs.values())
        style.format.addTabStop(stop);
    m_paragraphFormat.addTabStop(stop);
}

OdtDocument::ParagraphStyle OdtDocument::styleInForce() const
{
    // An empty paragraph's height is emptyLineHeight times the font size; a paragraph with text
    // gets 0, meaning no fixed height. Two paragraphs with equal format, break flag, font and
    // height share one P style.
    const double emptyHeight = m_runs.isEmpty() ? m_paragraphFormat.emptyLineHeight * m_font.sizePt : 0;
    return {m_paragraphFormat, m_pageBreakBefore, m_font, emptyHeight};
}

void OdtDocument::endParagraph()
{
    // The runs are cleared and the break flag reset only after writing, so a break applies to
    // exactly one paragraph.
    BodyText(m_body).paragraph(m_styles.paragraphs.indexOf(styleInForce()), m_runs, m_styles.texts);
    m_runs.clear();
    m_pageBreakBefore = false;
}

QByteArray OdtDocument::lastParagraphXml(Styles &styles) const
{
    QByteArray xml;
    // Even with no runs this writes an empty paragraph, so a document with nothing typed still has
    // one paragraph.
    BodyText(xml).paragraph(styles.paragraphs.indexOf(styleInForce()), m_runs, styles.texts);
    return xml;
}

QByteArray OdtDocument::toOdt(QString *error) const
{
    // A copy, so the open paragraph's styles do not change the document; toOdt can run any number
    // of times.
    Styles used = m_styles;
    const QByteArray last = lastParagraphXml(used);
    // Font names are gathered after the last paragraph is rendered, so its fonts are listed too.
    const QByteArray styles = stylesXml(fontNames(used));
    const QByteArray content = contentXml(used, m_body, last);
    const QByteArray manifest = manifestXml();
    const QByteArray settings = settingsXml();
    QByteArray bytes;
    // An empty part means its writer failed; nothing is zipped then, and the error is set below.
    if (!styles.isEmpty() && !content.isEmpty() && !manifest.isEmpty() && !settings.isEmpty())
        bytes = zipped({{"mimetype", MimeType},
                        {"META-INF/manifest.xml", manifest},
                        {"styles.xml", styles},
                        {"content.xml", content},
                        {"settings.xml", settings}});
    // A failed zip and a failed part are reported with the same message.
    if (bytes.isEmpty())
        *error = buildError();
    return bytes;
}

bool OdtDocument::save(const QString &path, QString *error) const
{
    const QByteArray bytes = toOdt(error);
    if (bytes.isEmpty())
        return false;
    return writeWholeFile(path, bytes, error);
}

QByteArray OdtDocument::stylesXml(const QStringList &fonts) const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    startDocument(w, QStringLiteral("office:document-styles"),
                  {QStringLiteral("office"), QStringLiteral("style"), QStringLiteral("text"), QStringLiteral("table"),
                   QStringLiteral("fo"), QStringLiteral("svg"), QStringLiteral("meta")});
    writeFontFaces(w, fonts);
    w.writeStartElement(QStringLiteral("office:styles"));
    writeDefaultStyles(w);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("office:automatic-styles"));
    // The automatic page layout "pm1" that the master page below refers to.
    writePageLayout(w, m_page);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("office:master-styles"));
    w.writeEmptyElement(QStringLiteral("style:master-page"));
    w.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
    w.writeAttribute(QStringLiteral("style:page-layout-name"), QStringLiteral("pm1"));
    return finish(w, xml);
}

QByteArray OdtDocument::contentXml(const Styles &styles, const QByteArray &body, const QByteArray &lastParagraph)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    startDocument(w, QStringLiteral("office:document-content"),
                  {QStringLiteral("office"), QStringLiteral("style"), QStringLiteral("text"), QStringLiteral("table"),
                   QStringLiteral("fo"), QStringLiteral("svg"), QStringLiteral("meta")});
    writeFontFaces(w, fontNames(styles));
    w.writeStartElement(QStringLiteral("office:automatic-styles"));
    // P and T numbers follow the tables' order, matching the index + 1 names BodyText writes.
    for (qsizetype i = 0; i < styles.paragraphs.values().size(); ++i) {
        const ParagraphStyle &style = styles.paragraphs.values()[i];
        writeParagraphStyle(w, u'P' + QString::number(i + 1), style.format, style.pageBreakBefore, style.markFont,
                            style.lineHeightPt);
    }
    for (qsizetype i = 0; i < styles.texts.values().size(); ++i)
        writeTextStyle(w, u'T' + QString::number(i + 1), styles.texts.values()[i]);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("office:body"));
    w.writeStartElement(QStringLiteral("office:text"));
    w.writeComment(QStringLiteral("body"));
    // finish closes office:text, office:body and the root, so the frame is complete around the
    // marker.
    const QByteArray frame = finish(w, xml);
    const qsizetype at = frame.indexOf(BodyText::Marker);
    // A writer that failed returns an empty frame, so no marker is found.
    if (at < 0)
        return QByteArray();
    const QByteArrayView head = QByteArrayView(frame).first(at);
    // sizeof counts the closing NUL, so subtracting 1 skips exactly the eleven marker characters.
    const QByteArrayView tail = QByteArrayView(frame).sliced(at + qsizetype(sizeof BodyText::Marker) - 1);

    QByteArray content;
    content.reserve(head.size() + body.size() + lastParagraph.size() + tail.size());
    content += head;
    content += body;
    content += lastParagraph;
    content += tail;
    return content;
}

QStringList OdtDocument::fontNames(const Styles &styles)
{
    // The default font comes first because the default style names it even when no style of the
    // document uses it.
    QStringList fonts{DefaultFont};
    const auto add = [&fonts](const QString &font) {
        if (!fonts.contains(font))
            fonts.append(font);
    };
    for (const ParagraphStyle &style : styles.paragraphs.values())
        add(style.markFont.fontName);
    for (const CharFormat &format : styles.texts.values())
        add(format.fontName);
    return fonts;
}

} // namespace tamlo
