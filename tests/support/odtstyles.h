#pragma once

#include "odtreader.h"

#include <QHash>
#include <QXmlStreamReader>

#include <optional>

namespace tamlo::test {

namespace odfns {
inline const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
inline const QString Svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
} // namespace odfns

// A length such as "2.5cm", "10mm", "1in" or "12pt" in centimetres; nothing when unreadable.
std::optional<double> odfLengthCm(QStringView value);

// What one style sets itself, before inheritance. Attributes are keyed by their
// usual prefix ("fo:margin-left") whatever prefix the file binds.
struct OdtStyle
{
    QString parent;
    QString masterPage;
    QHash<QString, QString> paragraph;
    QHash<QString, QString> text;
    std::optional<QList<OdtTabStop>> tabStops; // set when the style has its own list
};

// A paragraph style resolved, with what OdtParagraph does not show.
struct ResolvedParagraph
{
    OdtParagraph paragraph; // no text yet
    OdtRun format;          // the paragraph's own character properties
    bool breakAfter = false;
    QString masterPage;
};

// The styles of styles.xml and content.xml and how properties inherit through them.
class OdtStyles
{
public:
    // Takes in the style element the reader stands on, reading to its end; false
    // when the element is no style. `automatic` for content.xml's automatic styles.
    bool read(QXmlStreamReader &xml, bool automatic);

    ResolvedParagraph paragraph(const QString &styleName) const;
    OdtRun span(const OdtRun &outer, const QString &styleName) const;
    OdtRun defaultFormat() const;
    QString defaultText(const QString &property) const { return m_default.text.value(property); }
    // The layout of the named master page, or of "Standard" (or the first) when it has none.
    OdtPageLayout page(const QString &masterPage) const;

    // The first value that could not be read, empty when none.
    QString error() const { return m_error; }

private:
    OdtStyle readStyle(QXmlStreamReader &xml);
    std::optional<QList<OdtTabStop>> readParagraphProperties(QXmlStreamReader &xml);
    QList<OdtTabStop> readTabStops(QXmlStreamReader &xml);
    OdtPageLayout readPageLayout(QXmlStreamReader &xml);
    QList<const OdtStyle *> chain(const QString &family, const QString &name) const;
    void applyParagraph(ResolvedParagraph &p, const OdtStyle &style) const;
    void applyText(OdtRun &run, const OdtStyle &style) const;
    double cm(const QString &value) const;

    QHash<QString, QString> m_fontFamilies; // font-face name to family
    OdtStyle m_default;
    QHash<QString, OdtStyle> m_common; // by "family/name"
    QHash<QString, OdtStyle> m_automatic;
    QHash<QString, OdtPageLayout> m_layouts;
    QHash<QString, QString> m_masters; // master page to its layout
    QString m_firstMaster;
    mutable QString m_error;
};

} // namespace tamlo::test
