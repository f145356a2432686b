#pragma once
// "Borrado masivos de movimientos.": previews and then deletes, over a date range and an
// employee selection, the clock punches, incidences, canteen counters and authorised overtime.
// A change of dates, kinds or selection after a preview disables the delete until a new one.
#include "attendance/BorradoMasivo.h"

#include <QDialog>

class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;

class PRO_BORRADOSMASIVOS : public QDialog {
    Q_OBJECT
public:
    // Indexes of nText1 as the window addresses them.
    enum { FechaFin = 1, FechaIni = 2 };

    explicit PRO_BORRADOSMASIVOS(QWidget* parent = nullptr);

    nLabel* lblCaption;
    nText* nText1[3];     // 2 first day, 1 last day (0 unused)
    nCheck* nCheck1[4];   // clock punches, incidences, canteen, overtime
    nText* stxt[7];
    nGrid* nGrid1;
    nButton* nButton1[3]; // preview, delete, close

    BorradoMasivo::Seleccion seleccion() const;
    void Vista();
    // The delete button: asks, deletes, says so and closes. False when nothing was deleted.
    bool Borrar();

private:
    void cambio();
};
