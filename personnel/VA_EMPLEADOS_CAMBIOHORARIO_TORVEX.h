#pragma once
// The employee window of edition 1: the schedule-change arrangement of the employee window
// (shifts, supervisors, rest days and their programming, the permit kind) with the hour
// balances by kind and the overtime days rounded as the pre-payroll rounds them, and a second
// tab that imports schedule programming and supervisors from workbooks. Reads and saves the
// employee as the employee window does.
#include "personnel/ImportaHorarios.h"
#include "personnel/VA_EMPLEADOS.h"

class nTabStrip;
class nButton;

class VA_EMPLEADOS_CAMBIOHORARIO_TORVEX : public VA_EMPLEADOS {
    Q_OBJECT
public:
    explicit VA_EMPLEADOS_CAMBIOHORARIO_TORVEX(QWidget* parent = nullptr);
    ~VA_EMPLEADOS_CAMBIOHORARIO_TORVEX() override;

    // Overtime rounding (HEPRE_REDO, HEPRE_REDOA): 0 none, 1 up or down, 2 up to the hour or half.
    struct Redondeo {
        int modo = 0;
        double a = 0, b = 0;
    };
    static Redondeo leeRedondeo(const QString& modo, const QString& umbrales);
    static double Redondea(double horas, const Redondeo& r);
    void cargaRedondeo();
    const Redondeo& redondeo() const { return m_redondeo; }

    // The balance of the kind picked in the list, with its movements.
    void muestraSaldo(int tipo);
    void nText4_Click();
    void MostrarTiempoextra();

    // The import tab.
    void cargarHorarios();
    void cargarSupervisores();
    void ImportarHorarios(const QString& ruta);
    void nButton3_Click();

    nText* tipoSaldo() const { return m_tipo; }       // nText4
    nText* archivo() const { return m_archivo; }      // RtxtBox1
    nGrid* gridExtras() const { return m_grid7; }     // nGrid7
    nGrid* gridBitacora() const { return m_grid8; }   // nGrid8
    nGrid* gridHorarios() const { return m_grid9; }   // nGrid9
    nGrid* gridSupervisores() const { return m_grid10; } // nGrid10
    nTabStrip* tabsPrincipal() const { return m_tabs5; } // nTabStrip5

private:
    void construirTorvex();
    void leido();
    kv::personnel::ImportaHorarios importador() const;
    void agregaMovto(const kv::personnel::CambioImportado& c);

    nTabStrip* m_tabs5 = nullptr;
    nTabStrip* m_tabs4 = nullptr;
    nText* m_tipo = nullptr;
    nText* m_archivo = nullptr;
    nButton* m_importar = nullptr;
    nGrid* m_grid7 = nullptr;
    nGrid* m_grid8 = nullptr;
    nGrid* m_grid9 = nullptr;
    nGrid* m_grid10 = nullptr;
    Redondeo m_redondeo;
    long m_filasBitacora = 0;
};
