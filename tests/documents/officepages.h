#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace tamlo::test {

// Lays documents out as LibreOffice does on a desktop where `standIn` is the
// font that fontconfig gives for Tahoma, which is not installed: a fontconfig
// file of its own (the system's configuration plus the one alias) and a
// LibreOffice profile of its own, so that tests running side by side do not meet.
class OfficePages
{
public:
    explicit OfficePages(const QString &standIn);

    // Empty when ready; else why not (no LibreOffice, or Tahoma resolves to another font).
    QString error() const { return m_error; }
    // Converts the files to PDF in one start of the office suite; the PDFs in the
    // files' order, or nothing with the reason in `error`.
    std::optional<QStringList> toPdf(const QStringList &files, QString *error) const;

    // The text of each page, in order.
    static std::optional<QStringList> pageTexts(const QString &pdf, QString *error);
    // The names of the fonts the PDF embeds.
    static std::optional<QStringList> fonts(const QString &pdf, QString *error);

private:
    QTemporaryDir m_dir; // the fontconfig file, the profile and the PDFs
    QProcessEnvironment m_env;
    QString m_office;
    QString m_error;
};

} // namespace tamlo::test
