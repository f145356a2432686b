#pragma once
// "Generación de roles de descanso": keeps the rest-day rotations and plans rest days on a
// three-year calendar, for a whole rotation or for one employee.
#include "engine/CatalogoRoles.h"

#include <QDate>
#include <QWidget>
#include <functional>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nTabStrip;
class nText;
class picStatus;
class QMenu;
class QTableWidget;
class QToolBar;

namespace ui {
class Constructor;
}

class VAR_GENROLES : public QWidget {
    Q_OBJECT
public:
    explicit VAR_GENROLES(QWidget* parent = nullptr);

    // Controls
    nBarra* nBarra1;
    nText* nText1[4];                        // key, name; (2) and (3) start and end, hidden
    nLabel* slblAlta;
    nFrame* nFrame2;
    nText* nText4;
    nText* nText5;
    nText* nText7;
    nLabel* nLabel6;
    // Kept hidden: they carry record values and the weekday marks from load to save/close.
    nText* nText3;                           // "A partir de la Fecha" (Rol_Finiprog)
    nGrid* nGrid1;                           // the rotation's shift list (Rol_Turnos)
    nLabel* nLabel1;                         // "Marcar los días :"
    nCheck* nCheck2[8];                      // 1 Monday .. 7 Sunday (GEN_ROLMAR)
    nTabStrip* nTabStrip1;
    nGrid* ngridRoles;
    nGrid* GridEmp;
    nGrid* GridEmpSinRol;
    nTabStrip* nTabStrip2;
    QTableWidget* xGrid;
    nButton* nButton1;
    nButton* nButton2;
    nButton* nButton4;
    picStatus* picStatus1;
    QToolBar* SSTOOL;
    QMenu* MENU;
    nLabel* Label1;
    nLabel* lblNombre;

    // The weekday rest mask asked by the rest-day capture dialog for the tool "Programar
    // descanso por día de la semana"; empty when the user cancels.
    std::function<QString()> capturaSemana;

    // Operations (also what the tests drive)
    void LlenarRoles();
    void llenarCalendario();                 // the empty calendar
    void MarcarDias(int rol);
    void MarcarDiasEmpleado(long empleado);
    // Selection from the cell where it began to the cell where it ends; click is the mouse
    // button release, otherwise a selection change.
    void seleccion(int fila0, int col0, int fila1, int col1, bool click);
    void xGrid_DblClick(int fila, int col);
    void generar();                          // "Generar programa"
    void borrar();                           // "Borrar programa"
    void SSTOOL_ToolClick(const QString& key);
    void ngridRoles_Click(long row);
    void GridEmp_Click(long row);
    void GridEmpSinRol_Click(long row);
    void nTabStrip1_Click();
    void nButton4_Click();

    int anio() const { return m_anio; }
    QDate selInicio() const { return m_ini; }
    QDate selFin() const { return m_fin; }
    bool modoEmpleado() const { return m_modoEmpleado; }
    long empleadoActual() const;
    QString celda(const QDate& d) const;     // text of a date's cell
    QString marcasSemana() const;            // the weekday check boxes as a mask
    QList<CatalogoRoles::TurnoRol> turnos() const; // the shift list as it stands

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The window's parts, in creation (tab) order.
    void construirRegistro(ui::Constructor& b); // key, name and the hidden record dates
    void construirCiclo(ui::Constructor& b);    // work/rest cycle, shift and the hidden fields
    void construirListas(ui::Constructor& b);   // rotations, employees, employees without one
    void construirCalendario(ui::Constructor& b);
    void construirComandos(ui::Constructor& b); // buttons, status column, tools and menu
    void acomodar();                            // the window's layout

    void nBarra1_Leer(nRecordset& rs, int esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Baja(bool& cancel);
    void LlenarEmpleados(int rol);
    void pintarActual();
    int rolActual() const;

    void llenarTurnos(const QString& texto);

    int m_anio = 0;
    QDate m_ini, m_fin;
    bool m_seleccion = false;
    bool m_modoEmpleado = false;
    QString m_mascara;                       // pending weekday mask while a tool runs
    int m_ancla[2] = {1, 1};
    bool m_extiende = false; // the press being handled held Shift: it extends the selection
};
