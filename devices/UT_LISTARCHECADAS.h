#pragma once
// Listing of one employee's punches read from the punch backup file (header lines "[..."
// skipped): the distinct date-times of a date range, ordered and grouped by date, printed
// through the printing component. Nothing is read from or written to the database.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class nFrame;
class nLabel;
class nNavigation;
class nText;
class sPrinter;

namespace kv::devices {

class UT_LISTARCHECADAS : public QWidget {
    Q_OBJECT
public:
    explicit UT_LISTARCHECADAS(QWidget* parent = nullptr);
    ~UT_LISTARCHECADAS() override;

    // The distinct punches of the employee between the two dates (both included), in order; ok
    // false when the file cannot be read.
    static QList<QDateTime> Checadas(const QString& archivo, long empleado, const QDate& del, const QDate& al, bool* ok = nullptr);
    // The punches grouped by date, at most 100 times a date.
    static QList<QPair<QDate, QList<QTime>>> PorFecha(const QList<QDateTime>& checadas);
    // Prints the listing on p: a date per line (width 15), its times (width 13) at columns 20,
    // 34 ... 104, seven to a line. A file that cannot be opened gives the message and prints
    // nothing (false). A cancel on p stops the listing.
    static bool Reporte(sPrinter& p, const QString& archivo, long empleado, const QString& nombre, const QDate& del, const QDate& al);

    // The bar: 2 prints (the bar shows only cancel meanwhile), 0 cancels the print, 3 closes.
    void nNavigation1_Click(int boton);

    nFrame* Frame1;
    nText* nText1[4]; // 0 backup file, 1 employee, 2 from, 3 to
    nLabel* nLabel1;  // the employee's name
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kv::devices
