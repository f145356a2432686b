#pragma once
// Review of a punch file of one punch per line (yymmddhhmm, the kind "E" or other, the employee
// number): the punches of one employee and date range, one grid row per date.
#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

class nButton;
class nGrid;
class nNavigation;
class nText;

namespace kv::devices {

class AU_ARCHIVO : public QWidget {
    Q_OBJECT
public:
    explicit AU_ARCHIVO(QWidget* parent = nullptr);
    ~AU_ARCHIVO() override;

    // The rows of the review: cell 0 the date (weekday, dd-Mmm-yy), then "E hh:mm" / "S hh:mm"
    // in the order of the file. A line of an earlier date than the last row's goes into that row.
    // ok false when the file cannot be read.
    static QList<QStringList> Revisar(const QString& archivo, long empleado, const QDate& del, const QDate& al, bool* ok = nullptr);

    // "Buscar": fills the grid; a file that cannot be opened gives a warning.
    void nButton1_Click();

    nText* nText1[2]; // 0 employee, 1 file
    nText* txtFecha[3]; // 1 start, 2 end
    nButton* nButton1;
    nGrid* nGrid1;
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kv::devices
