#pragma once
// Import from the clock vendor's attendance database: one button per job over all schedules or
// all employees; the path of the vendor's file is kept as a company setting.
#include "maintenance/RelojSw.h"

#include <QWidget>

class nButton;
class nFrame;
class nGrid;
class nNavigation;
class nText;

class UT_IMPORTARDATOS : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPORTARDATOS(QWidget* parent = nullptr, kv::maintenance::ImportaRelojSw::Fabrica fabrica = {});

    nFrame* nFrame1 = nullptr;
    nText* txtArchivo = nullptr;
    nButton* nButton2 = nullptr; // "eXPORTAR TURNOS"
    nButton* nButton1 = nullptr; // "Asignar horarios"
    nButton* nButton4 = nullptr; // "Corregir horarios"
    nButton* nButton3 = nullptr; // "Descansos de empleados": the employees' rest days from their shifts
    nGrid* nGrid1 = nullptr;
    nNavigation* nNavigation1 = nullptr;

    kv::maintenance::ImportaRelojSw& importa() { return m_importa; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void guardaArchivo();
    kv::maintenance::ImportaRelojSw m_importa;
};
