#pragma once
// Rest-day programming per employee: a calendar with one row per listed employee and one column
// per day of the working year, from which rest days are programmed by weekday or by sequence,
// prolonged, toggled day by day, deleted, ordered and printed.
#include <QDate>
#include <QStringList>
#include <QWidget>
#include <functional>

class nButton;
class nCheck;
class nFrame;
class nLabel;
class nNavigation;
class nTabStrip;
class nText;
class QMenu;
class QTableWidget;
class QTableWidgetItem;

namespace ui {
class Constructor;
}

class VAR_GENROLESEMP : public QWidget {
    Q_OBJECT
public:
    explicit VAR_GENROLESEMP(QWidget* parent = nullptr);

    static constexpr int kFilaEmpleados = 4; // first employee row of the calendar
    static constexpr int kColDias = 2;       // first day column

    // The rest-day capture dialog: kind 0 (weekday) or 1 (sequence), starting on the first
    // selected date; true when accepted, with the mask text, the weekday schedules and shifts
    // and the document.
    using Captura = std::function<bool(int tipo, const QDate& inicio, QString& mascara, QStringList& horarios, QStringList& turnos,
                                       QString& docto)>;
    Captura capturaDescanso;

    // Controls
    nTabStrip* nTabStrip2;
    QTableWidget* fg2;
    nCheck* nCheckTipo[2];
    nText* nText1;        // "No."
    nLabel* nLabel4;
    nText* stxt[4];
    nButton* nButton6;    // "Mostrar empleados"
    nButton* nButton2;    // "Guardar Orden"
    nText* nText4;        // continuity "Fecha fin"
    nButton* nButton3;    // "Generar continuidad"
    nText* nFechaIni;
    nText* nFechaFin;
    nText* nText3;        // "Día de inicio de semana"
    nButton* nButton1;    // "Actualizar"
    nLabel* Label1;
    nLabel* lblNombre;
    nText* nTurnos;
    nButton* nCancelar;
    nNavigation* nNavigation1;
    QMenu* MENU;

    // Operations
    void leerEmpleado(long empleado);        // "No." accepted
    void nCheckTipo_Click(int index);
    void llenarGridEmpleado();
    static QTableWidgetItem* encabezadoFila(const QString& texto);
    void AplicarFiltro();
    void MarcarDiasEmpleado(long empleado);
    void seleccion(int fila, int col0, int col1, bool click);
    void fg2_DblClick(int fila, int col);
    void nCancelar_Click();
    void SSTOOL_ToolClick(const QString& key);
    void borrarPrograma();
    void nButton6_Click();                   // "Mostrar empleados"
    void nButton1_Click();                   // "Actualizar"
    void nButton2_Click();                   // "Guardar Orden"
    void nButton3_Click();                   // "Generar continuidad"
    void Reporte();

    int anio() const { return m_anio; }
    int inicioSemana() const { return m_inicioSemana; }
    QDate primera() const { return m_ini; }
    QDate ultima() const { return m_fin; }
    long empleadoFila(int fila) const;
    int filaEmpleado(long empleado) const;
    int columna(const QDate& d) const;
    QDate fechaColumna(int col) const;
    QString celda(long empleado, const QDate& d) const;
    QString nota(long empleado, const QDate& d) const;
    QList<long> empleados() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The window's parts, in creation (tab) order.
    nFrame* construirFiltros(ui::Constructor& b);     // one employee or a group, list and order
    nFrame* construirContinuidad(ui::Constructor& b); // prolonging the last sequence
    void construirCalendario(ui::Constructor& b, QWidget* pagina);
    void construirConfiguracion(ui::Constructor& b, QWidget* pagina);
    void construirMenu();                             // the calendar's context menu
    void abrir();                                     // settings, report dates, last employee

    void HabilFiltros();
    int ultimaColumna() const;
    void programar(int tipo);

    int m_anio = 0;
    int m_inicioSemana = 1;
    QDate m_inicioPeriodo; // start of the session's current payroll period
    QDate m_ini, m_fin;
    bool m_rango = false;
    bool m_cancelaDescanso = false;
    long m_empleado = 0;
    QString m_nombre;
    int m_ancla = kColDias;
    bool m_extiende = false; // the press being handled held Shift: it extends the selection
};
