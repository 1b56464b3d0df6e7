#pragma once

// What the dog dialog's tests share: its controls by name, a new dog filled
// in, and the dialog opened from the show tree as a user opens it.
#include "datebox.h"
#include "showtree.h"
#include "windowbed.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

namespace tamlo::test::dogdialog {

inline QLineEdit *box(QDialog *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txtbox%1").arg(index));
}

inline QRadioButton *classOption(QDialog *dialog, int classNumber)
{
    return dialog->findChild<QRadioButton *>(QStringLiteral("optClasses%1").arg(classNumber - 1));
}

inline QPushButton *okButton(QDialog *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("cmd_OK"));
}

inline void setBirth(QDialog *dialog, QDate date)
{
    // Typed, as the user enters it.
    dialog->findChild<ui::DateBox *>(QStringLiteral("dtBorn"))
        ->lineEdit()
        ->setText(date.toString(QStringLiteral("d.M.yyyy")));
}

inline QString hint(QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("Label8"))->text();
}

inline void chooseOwner(QDialog *dialog, int ownerId)
{
    auto *owners = dialog->findChild<QComboBox *>(QStringLiteral("cmbOwners"));
    owners->setCurrentIndex(owners->findData(ownerId));
}

// A complete new dog: name, a birth date that opens class 4 on 13.6.2026, class 4, owner 2.
inline void fillNewDog(QDialog *dialog, const QString &name)
{
    box(dialog, 0)->setText(name);
    setBirth(dialog, QDate(2024, 10, 1));
    classOption(dialog, 4)->click();
    chooseOwner(dialog, 2);
}

// What a test class of the dialog builds on: the program with its main
// window on a fresh fixture, started by the class's init() and stopped by its
// cleanup().
class DogDialogTests
{
protected:
    void start()
    {
        m_bed.start();
        m_seams = &m_bed.seams();
    }
    void stop() { m_bed.stop(); }
    fm_main &window() { return m_bed.window(); }
    Database &db() { return m_bed.fixture().db(); }

    // Opens the dialog as the tree does: `breed` adds to that breed, `dog` edits it.
    // Returns the dialog's result, -1 while it is still open after the script.
    int openDog(int breed, int dog, const std::function<void(QDialog *)> &script)
    {
        int result = -2; // not opened
        m_seams->dialogScripts.insert(QStringLiteral("fm_Dog"), [&](QDialog *dialog) {
            if (!dialog)
                return -2;
            dialog->show();
            script(dialog);
            result = dialog->isVisible() ? -1 : dialog->result();
            return result;
        });
        if (dog > 0) {
            QTreeWidgetItem *node = window().tree()->nodeByKey(u'P' + QString::number(dog));
            window().tree()->selectNode(node);
            emit window().tree()->itemDoubleClicked(node, 0);
        } else {
            window().tree()->selectNode(window().tree()->nodeByKey(u'R' + QString::number(breed)));
            window().dispatch(QStringLiteral("ADD:DOG"));
        }
        return result;
    }

    WindowBed m_bed;
    SeamRecorder *m_seams = nullptr;
};

} // namespace tamlo::test::dogdialog
