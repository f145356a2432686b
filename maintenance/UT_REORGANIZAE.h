#pragma once
// The renumbering window: an employee's data under a new number in the same company database,
// or under the same number into another company of the company menu; one employee (tab "Por
// empleado") or a list of number pairs typed into the grid or loaded from a two-column file
// (tab "Por Grupo").
#include "maintenance/VentanaMantenimiento.h"

#include <QStringList>
#include <array>

class clsIni;
class nCheck;
class nFrame;
class nTabStrip;
class nText;
class QProgressBar;

class UT_REORGANIZAE : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_REORGANIZAE(QWidget* parent = nullptr);

    // The company menu file the target companies come from (the program's unless a test says).
    void setMenu(const QString& archivo);
    // Loads the pairs grid from a list file (the button's dialog gives the path).
    void leerCsv(const QString& archivo);

    nTabStrip* nTabStrip1 = nullptr;
    nFrame* Frame1 = nullptr;
    nFrame* Frame2 = nullptr;
    nFrame* nFrame1 = nullptr;
    nFrame* nFrame2 = nullptr;
    nFrame* nFrame3 = nullptr;
    nText* nText2 = nullptr;
    nText* nText4 = nullptr;
    std::array<nText*, 5> ntext1{};   // 0 old number, 1 new number, 2 company, 4 company of tab 2
    std::array<nCheck*, 3> Check1{};
    nLabel* lblNombre = nullptr;
    nGrid* nGridPares = nullptr;      // "nGrid1": No. Entrada, No. Salida
    nButton* nButton1Csv = nullptr;   // "nButton1": Cargar desde CSV
    nLabel* nLabel1 = nullptr;
    nLabel* Label2 = nullptr;
    QProgressBar* Pb = nullptr;

protected:
    bool Trabajo() override;
    bool cierraOtras() const override { return false; }
    bool repetible() const override { return true; }

private:
    enum class Fin { Sigue, TerminaLista };
    // One employee; viejo and nuevo 0: those of tab 1. menu: the company menu, read once a run.
    Fin TraspasaEmpleado(const clsIni& menu, qint64 viejo, qint64 nuevo, bool deLista, bool eliminar, const QString& empresa,
                         int opcion);
    void opcionCambio();
    void cargaEmpresas();
    void avisos(const QStringList& avisos);

    QString m_menu;
    bool m_listaConfirmada = false;
};
