#include "officepages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tamlo::test {

namespace {

// A cold start of the office suite on a busy machine takes a while.
constexpr int OfficeTimeoutMs = 240000;
// Bounds fc-match, pdftotext and pdffonts, which need far less time than the office suite.
constexpr int ToolTimeoutMs = 30000;

// What the tool printed, or nothing with the reason in `error`.
std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments,
                                  const QProcessEnvironment &env, int timeoutMs, QString *error)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        *error = program + QStringLiteral(" did not finish: ") + tool.errorString();
        // A program that overran is killed, then waited for so that it has ended before the
        // QProcess goes out of scope.
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    // A crash and a nonzero exit code both count as failure, with the program's standard error as
    // the reason.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(tool.readAllStandardError());
        return std::nullopt;
    }
    // Only standard output is returned; anything the program wrote to standard error is dropped on
    // success.
    return tool.readAllStandardOutput();
}

// The system's configuration (not the tests' own, which keeps Noto out of the widgets), then
// Tahoma taken as `standIn` whatever else it asks for.
QByteArray fontConfig(const QString &standIn)
{
    // Included with ignore_missing="no", so the system's fonts stay available alongside the one
    // alias.
    const QString system = QStringLiteral("/etc/fonts/fonts.conf");
    return QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">%1</include>
  <match target="pattern">
    <test name="family" qual="any"><string>Tahoma</string></test>
    <edit name="family" mode="assign" binding="strong"><string>%2</string></edit>
  </match>
</fontconfig>
)")
        .arg(system.toHtmlEscaped(), standIn.toHtmlEscaped())
        .toUtf8();
}

} // namespace

OfficePages::OfficePages(const QString &standIn)
{
    // Searched for on PATH; an empty result means LibreOffice is not installed.
    m_office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_office.isEmpty()) {
        m_error = QStringLiteral("no soffice: scripts/setup.sh installs libreoffice-writer-nogui");
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    // The temporary folder must exist, and the file must open and take the written bytes.
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(fontConfig(standIn)) < 0) {
        m_error = QStringLiteral("cannot write ") + config;
        return;
    }
    file.close();
    // Only the child processes get FONTCONFIG_FILE; the test process keeps its own font
    // configuration.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    // fc-match prints only the first family it chooses for Tahoma under this configuration.
    const std::optional<QByteArray> match =
        runTool(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"),
                                             QStringLiteral("Tahoma")},
                m_env, ToolTimeoutMs, &m_error);
    // When fc-match itself fails, runTool has already put the reason into m_error.
    if (match && QString::fromUtf8(*match) != standIn)
        m_error = QStringLiteral("Tahoma resolves to %1, not %2").arg(QString::fromUtf8(*match), standIn);
}

std::optional<QStringList> OfficePages::toPdf(const QStringList &files, QString *error) const
{
    const QString out = m_dir.filePath(QStringLiteral("pdf"));
    // -env:UserInstallation takes a file URL, hence the conversion from the local path.
    const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString();
    QStringList arguments = {QStringLiteral("-env:UserInstallation=") + profile,
                             QStringLiteral("--headless"),
                             QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("pdf"),
                             QStringLiteral("--outdir"),
                             out};
    // All files go in one call, so the suite starts only once for the whole batch.
    arguments += files;
    if (!runTool(m_office, arguments, m_env, OfficeTimeoutMs, error))
        return std::nullopt;
    QStringList pdfs;
    for (const QString &file : files) {
        // The PDF takes the input's complete base name, so "a.b.odt" becomes "a.b.pdf" in the
        // output folder.
        const QString pdf = out + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
        // A clean exit is not taken as proof: every expected PDF has to exist, or the whole call
        // fails.
        if (!QFileInfo::exists(pdf)) {
            *error = QStringLiteral("no PDF made of ") + file;
            return std::nullopt;
        }
        pdfs << pdf;
    }
    return pdfs;
}

std::optional<QStringList> OfficePages::pageTexts(const QString &pdf, QString *error)
{
    const std::optional<QByteArray> text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")},
                QProcessEnvironment::systemEnvironment(), ToolTimeoutMs, error);
    if (!text)
        return std::nullopt;
    // pdftotext ends every page with a form feed, so "a\fb\f" splits into "a", "b" and a final
    // empty piece.
    QStringList pages = QString::fromUtf8(*text).split(u'\f');
    // Dropping that last piece leaves one entry per page; with no form feed in the output the
    // split gives only one piece, and nothing is left.
    pages.removeLast(); // every page ends with a form feed
    return pages;
}

std::optional<QStringList> OfficePages::fonts(const QString &pdf, QString *error)
{
    const std::optional<QByteArray> table = runTool(QStringLiteral("pdffonts"), {pdf},
                                                    QProcessEnvironment::systemEnvironment(), ToolTimeoutMs, error);
    if (!table)
        return std::nullopt;
    QStringList names;
    const QStringList lines = QString::fromUtf8(*table).split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints a heading line and a rule first, then one font per line.
    for (const QString &line : lines.mid(2)) { // below the heading and its rule
        const QString name = line.section(u' ', 0, 0);
        // A subset name such as "ABCDEF+Arial" gives "Arial"; a name without "+" stays whole.
        names << name.section(u'+', -1); // without the subset's tag
    }
    return names;
}

} // namespace tamlo::test
