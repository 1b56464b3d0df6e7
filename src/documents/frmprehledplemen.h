#pragma once

#include <QDialog>

class QLineEdit;

namespace tamlo {
class AppPaths;
class Database;
class OdtDocument;

// How many breeds and dogs each FCI group has at the show, with the totals.
void typeBreedOverview(const Database &db, OdtDocument &document, const QString &title);
} // namespace tamlo

// "Přehled plemen": OK writes the breed overview and closes; it has no HTML
// form and no stop.
class frmPrehledPlemen : public QDialog
{
public:
    frmPrehledPlemen(tamlo::Database &db, const tamlo::AppPaths &paths, QWidget *parent = nullptr);

    void PrintBreedOverview();

protected:
    void done(int result) override;

private:
    tamlo::Database &m_db;
    const tamlo::AppPaths &m_paths;
    QLineEdit *txtTitle;
};
