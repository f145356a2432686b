#pragma once
// The vacation roster catalogue of a year, payroll type and labour class. "Consultar" browses the
// stored rosters with the record bar and prints them; "Crear" enters rosters through row editors,
// generates their end dates per seniority band and saves them.
#include "attendance/RolesVacaciones.h"

#include <QWidget>
#include <array>

class nBarra;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nTabStrip;
class nText;
class sPrinter;
class tCatClasesLaborales;

class VAR_ROLESVAC : public QWidget {
    Q_OBJECT
public:
    // Roster grid columns.
    enum Col { ColNumero = 1, ColQuincena, ColInicio, ColMes, ColPeriodo, ColUsuario, ColFecha, ColMarca, ColDia };
    // Row editors of the roster grid, with a stop on each side that cancels or commits the row.
    enum Ed { EdCancela = 0, EdNumero, EdPeriodo, EdInicio, EdMes, EdDia, EdCommit, kEditores };
    enum Tab { TabConsultar = 1, TabCrear };

    explicit VAR_ROLESVAC(QWidget* parent = nullptr);
    ~VAR_ROLESVAC() override;

    void setSeleccion(int anio, int tipo, int clase);
    int anio() const;
    nGrid* roles() const { return m_roles; }
    nGrid* tabla1() const { return m_tabla1; }
    nGrid* tabla2() const { return m_tabla2; }
    // One row: the labour class's vacation days of each seniority band.
    nGrid* diasBanda() const { return m_diasBanda; }
    // Who changed the clicked roster line.
    nLabel* usuarioMod() const { return m_usuarioMod; }
    nBarra* barra() const { return m_barra; }
    nTabStrip* pestanas() const { return m_tabs; }
    nText* editor(Ed e) const { return m_ed[size_t(e)]; }
    // Consultation tab: its selection and grids.
    void setConsulta(int anio, int tipo, int clase);
    int anioConsulta() const;
    int claseConsulta() const;
    nGrid* rolesConsulta() const { return m_cRoles; }
    nGrid* tabla1Consulta() const { return m_cTabla1; }
    nGrid* tabla2Consulta() const { return m_cTabla2; }
    void seleccionarPestana(int tab);
    // Reloads the consultation tab.
    void Refill();
    // The pay periods of the chosen payroll type for the period editor.
    void LlenaPeriodos();
    // The days of each band for the chosen labour class.
    void LlenaDiasxClaseLaboral();
    void editarRenglon(long fila);
    void terminarRenglon();
    void cancelarRenglon();
    // Reloads the rosters of the selection, discarding edits.
    void RefillActual();
    // End dates of one grid line, or of all when fila is 0; false with the message shown.
    bool GenerarTermino(long fila);
    // Saves the lines marked changed; false with the message shown.
    bool GrabarRoles();
    // Deletes a stored roster of the selection's labour class (after asking).
    bool borrarRenglon(long fila);
    void Reporte(sPrinter& p);
    // "Mostrar festivos": the holiday generation window on the roster year, modal.
    void mostrarFestivos();

private:
    RolesVacaciones::Rol deLinea(long fila) const;
    QString descansos() const;
    int tipo() const;
    int tipoConsulta() const;
    void llenarRoles(nGrid* roles, nGrid* t1, nGrid* t2, const QList<RolesVacaciones::Rol>& lista);
    void ponerTerminos(nGrid* t1, nGrid* t2, long fila, const RolesVacaciones::Rol& r);
    // The record bar moves through the stored (year, type, class) selections in key order.
    void navegar(int boton);
    void hayCambios(bool si);
    bool repetido(int col, int valor) const;
    void BuscarFestivos();
    void ponerTitulos(bool semestral);
    void mostrarUsuario(long fila);

    tCatClasesLaborales* m_clases;
    nText *m_anio, *m_tipo, *m_complemento, *m_clase;
    std::array<nCheck*, 7> m_dias{};
    nCheck *m_festivos, *m_semestral, *m_anual;
    nLabel *m_verFestivos, *m_verTabla, *m_usuarioMod;
    nGrid* m_diasBanda;
    nGrid *m_roles, *m_tabla1, *m_tabla2;
    nButton *m_generar, *m_grabar, *m_cancelar;
    nBarra* m_barra;
    nTabStrip* m_tabs;
    nText *m_cAnio, *m_cTipo, *m_cClase;
    nGrid *m_cRoles, *m_cTabla1, *m_cTabla2;
    std::array<nText*, kEditores> m_ed{};
    long m_fila = 0;
    // Escape in the period list drops the row being edited: its value is not checked.
    bool m_escapePeriodo = false;
};
