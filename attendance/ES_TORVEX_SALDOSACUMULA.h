#pragma once
// Accumulation of overtime into time-for-time balances: the period list and report (with the
// crediting of the authorised hours), the employee's annual balances of the company's year, and
// the balance file import.
#include "attendance/AcumulaSaldos.h"

#include <QWidget>
#include <array>

class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nNavigation;
class nTabStrip;
class nText;

class ES_TORVEX_SALDOSACUMULA : public QWidget {
    Q_OBJECT
public:
    // Selection boxes of the report, in the order of the box array.
    enum Caja { CajaTurno, CajaEmpleado, CajaDepto, CajaCCosto, CajaNomina, CajaAdicional1, CajaAdicional2, CajaSupervisor };
    // Columns of the period grid and of the balance grid.
    enum ColPeriodo { ColNumero = 1, ColDescripcion = 2, ColAcumulado = 3 };
    enum ColSaldo { ColTipo = 1, ColAnterior, ColActual, ColDisfrutado, ColExpiradas, ColSaldo, ColAnio };

    explicit ES_TORVEX_SALDOSACUMULA(QWidget* parent = nullptr);

    // The report of the selected period (and the accumulation when "Acumular horas" is ticked).
    AcumulaSaldos::Resultado Reporte();
    // The listing of a supervisor's employees for a range into a PDF and a workbook.
    AcumulaSaldos::Resultado Reporte_Leer(long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf,
                                          const QString& excel);
    void CargarPeriodos();
    void fillSaldos();
    // Writes the balance row being edited (the company's current year).
    bool grabarRenglon();
    void importarArchivo();
    void nNavigation1_Click(int button);

    int tipoSeleccionado() const;
    int periodoSeleccionado() const;

    nTabStrip* nTabStrip1 = nullptr;
    std::array<nText*, 8> stxt{};
    nText* cmbTipo = nullptr;
    nText* txtOrden = nullptr;
    nCheck* chkAcumular = nullptr;
    nGrid* nGridPeriodos = nullptr;
    nText* nText2 = nullptr; // "Cve. empleado"
    nGrid* nGrid1 = nullptr;
    // The row-editing frame of the balance grid: kind, previous, current, used, expired, balance.
    std::array<nText*, 6> nEdit{};
    nButton* btnGrabar = nullptr;
    // Loads the frame from a grid row (an empty row starts a new balance of a kind not shown).
    void editarRenglon(long row);
    // Balance = previous + current - used - expired, shown in the frame.
    void recalcular();
    nButton* btnImporta = nullptr;
    nFrame* Frame3 = nullptr;
    nText* nText4 = nullptr; // the balance file
    nLabel* nLabel2 = nullptr;
    nLabel* Label2 = nullptr;
    nButton* nButton7 = nullptr;
    nNavigation* nNavigation1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_listado = false;
    long m_empleado = 0;
    long m_renglon = 0;
};
