#pragma once
// The vacation roster catalogue of a year, payroll type and labour class: the rosters with their
// start days, the end dates generated per seniority band, saving and the printed table.
#include "attendance/RolesVacaciones.h"

#include <QWidget>
#include <array>

class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;
class sPrinter;
class tCatClasesLaborales;

class VAR_ROLESVAC : public QWidget {
    Q_OBJECT
public:
    // Roster grid columns.
    enum Col { ColNumero = 1, ColQuincena, ColInicio, ColMes, ColPeriodo, ColUsuario, ColFecha, ColMarca, ColDia };

    explicit VAR_ROLESVAC(QWidget* parent = nullptr);
    ~VAR_ROLESVAC() override;

    void setSeleccion(int anio, int tipo, int clase);
    int anio() const;
    nGrid* roles() const { return m_roles; }
    nGrid* tabla1() const { return m_tabla1; }
    nGrid* tabla2() const { return m_tabla2; }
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
    void ponerTerminos(long fila, const RolesVacaciones::Rol& r);
    void BuscarFestivos();

    tCatClasesLaborales* m_clases;
    nText *m_anio, *m_tipo, *m_complemento, *m_clase;
    std::array<nCheck*, 7> m_dias{};
    nCheck *m_festivos, *m_semestral, *m_anual;
    nLabel* m_verFestivos;
    nGrid *m_roles, *m_tabla1, *m_tabla2;
    nButton *m_generar, *m_grabar, *m_cancelar, *m_imprimir;
};
