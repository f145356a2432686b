#pragma once
// Every file dialog of the program is made here: Qt's own dialog (a platform's dialog would run
// its own code in this process), telling each file's type by its name alone. Qt's default tells
// the type of a name it does not know by opening the file and reading its start; shown on a
// company's folder it opened and closed the company's database files, and closing any descriptor
// of a file is what drops the process's POSIX locks on it.
#include "nConnection.h"

#include <QFileDialog>

class TRELMIC_EXPORT nFileDialog : public QFileDialog {
public:
    // As QFileDialog's: directory may end in a file name, which is then proposed.
    explicit nFileDialog(QWidget* parent, const QString& caption = QString(), const QString& directory = QString(),
                         const QString& filter = QString());

    // As QFileDialog's functions of the same names: the chosen path, or none when cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption = QString(), const QString& dir = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr);
    static QString getSaveFileName(QWidget* parent, const QString& caption = QString(), const QString& dir = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr);
    static QString getExistingDirectory(QWidget* parent, const QString& caption = QString(), const QString& dir = QString());
};
