#pragma once
// The report selection control that report windows place on their panel: up to 15 filter rows
// turned into a WHERE condition, a detail level, three sort levels and a page-break level turned
// into an ORDER BY, the saving of those choices as two texts, and a group-totals engine that
// tells the host when to print a subtotal.
//
// Typed values reach the statement only as bound values ("?" marks): swMakeSql_Filtro hands the
// condition and its values apart. The condition always carries the session user's rights
// through the one employee filter, so a report host cannot forget them.
//
// Use: BeginConfig, SetFiltros..., SetOrdenClear, SetOrden..., EndConfig; then per run
// swMakeSql_Filtro and swMakeSql_Orden on the host's statement; during the run Totales_Incializa,
// Totales_Acumula per printed line (connect TOTALES), Totales_ImprimeGranTotal at the end.
#include "core/FiltroEmpleados.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <array>

class nButton;
class nCheck;
class nFrame;
class nLabel;
class nText;

class ctlSeleccion : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFilas = 15;   // filter rows, numbered from 1
    static constexpr int kValores = 21; // values per printed line (rows of the matrix)
    static constexpr int kNiveles = 7;  // 0 grand total, 1-5 the key's words, 6 the innermost group
    // The totals matrix: mDatos[value][level].
    using Matriz = std::array<std::array<double, kNiveles>, kValores>;

    // Kinds of SetFiltros' p_TipoValor.
    enum TipoValor { Texto = 1, Numero = 2, Fecha = 3, Vigencia = 4 };

    explicit ctlSeleccion(QWidget* parent = nullptr);
    ~ctlSeleccion() override;

    // ---- design-time properties
    bool Reporte_Desglose() const { return m_desglose; } // kept for the host
    void setReporte_Desglose(bool v) { m_desglose = v; }
    // The first sort box offers "Departamental" (from the next EndConfig), the page-break box is
    // shown, and the totals engine closes groups on level changes (at once; Totales_Incializa
    // sets it again from the first sort box).
    bool Reporte_OrdenDepartamental() const { return m_ordenDepartamental; }
    void setReporte_OrdenDepartamental(bool v);
    // The report's name: the settings section under which the choices are stored.
    QString REPORTE_NOMBRE() const { return m_nombre; }
    void setREPORTE_NOMBRE(const QString& v) { m_nombre = v; }
    // The list position a status row takes when it has no value (0: "Todos").
    int DefaultVigente = 0;

    // The alias of the employee file in the host's statement ("EM" gives EM.NSUP1): the user's
    // rights are written on it. Empty: the columns unqualified.
    void setAliasEmpleados(const QString& alias) { m_alias = alias; }
    // The rights applied; Derechos::sesion() unless a host (or a test) sets others.
    void setDerechos(const kv::FiltroEmpleados::Derechos& d);

    // ---- configuration, in this order
    void BeginConfig();
    // p_TipoValor: TipoValor (another value: a kind the control cannot build, read by the host);
    // p_Manual: the host reads the value itself (Filtro_Get) and no condition is built for it.
    void SetFiltros(int p_TipoValor, const QString& p_sDescripcion, const QString& p_sField, bool p_Manual);
    void SetOrdenClear();
    void SetOrden(const QString& p_sDescripcion, const QString& p_sField, int p_FldTipo = 0);
    void EndConfig();

    // ---- reading the choices
    // The value of the first visible row whose field is p_sField (upper case compared), else empty.
    QString Filtro_Get(const QString& p_sField) const;
    void Filtro_Set(int p_iIndexParam, const QString& p_sValor);
    // Appends " where "/" AND " and the condition of the automatic rows plus the user's rights,
    // with "?" marks, to p_sSQL and their values to p_valores; the cleaned texts are written
    // back into the rows and the choices stored. False (statement untouched, message shown) when
    // a row's value cannot be read.
    bool swMakeSql_Filtro(QString& p_sSQL, QVariantList& p_valores);
    // Appends " ORDER BY "/", " and the chosen keys (fields only, never typed text).
    void swMakeSql_Orden(QString& p_sSQL);
    bool swOrdenDepartamental() const;
    // For p_iCombo 1 to 3: the chosen position of that sort box and its item text; other values
    // leave both outputs unchanged.
    void swOrdenIndex(int p_iCombo, int& p_iOrden, QString& p_sText) const;
    // 1 payroll, 2 cost centre, 3 department; 0 when the page-break box is hidden or disabled.
    int swSaltoPaginaPor() const;
    // True when "Totales" is chosen.
    bool SWDESGLOSE() const;

    // ---- saved choices: "code=value|..." and "p0|p1|p2|p3|p4|a1|a2|a3"
    QString Opciones_Save();
    void Opciones_Read(const QString& p_sFiltros);
    QString Orden_Save() const;
    void Orden_Read(const QString& p_sOrden);

    // ---- the two buttons
    void SugerirOrden();   // standard choices: row i on definition i, empty values, ascending, position 1
    void LimpiarFiltros(); // empties the values, keeps the fields

    // ---- group totals
    void Totales_Incializa();
    // One printed line: p_sNivel its group key (blank-separated words, outermost first),
    // p_aDatos its values (at most kValores; the first is usually 1, so row 0 counts lines).
    void Totales_Acumula(const QString& p_sNivel, const QList<double>& p_aDatos);
    void Totales_ImprimeGranTotal();
    const Matriz& totales() const { return m_mat; }

    // ---- the controls, for hosts and tests (rows and boxes numbered as their captions say)
    nText* Filtro(int i) const;      // 1..15
    nText* nText1(int i) const;      // 1..15
    nText* Orden(int i) const;       // 0..4
    nCheck* Orden2(int i) const;     // 1..6: k ascending, k + 3 descending
    nButton* boton(int i) const;     // 0 standard order, 1 clear filters
    // The row's code ("nANTRAB"), empty when the row has no field.
    QString codigoFila(int i) const;
    // Rows the layout shows (those near the bottom are hidden).
    bool filaVisible(int i) const;

signals:
    // A group closes: sNivel its key, iNivel its level (0 grand total); print column iNivel.
    void TOTALES(const QString& sNivel, int iNivel, const ctlSeleccion::Matriz& mDatos);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Definicion {
        QString descripcion;
        QString codigo; // type letter, mode letter, field
    };
    struct Orden_ {
        QString descripcion;
        QString campo;
    };
    void prepararValor(int fila, const QString& valor);
    QString valorFila(int fila) const;
    void filtroCambiado(int fila);
    void aplicarHabilitado();
    void marcosOrden();
    void acomodar();
    void cerrarGrupos(const QString& clave);
    void elegirCodigo(int fila, const QString& codigo);
    int posicion(int box) const;
    void setPosicion(int box, int pos);
    bool ascendente(int nivel) const;
    void setAscendente(int nivel, bool asc);

    bool m_desglose = true;
    bool m_ordenDepartamental = false;
    QString m_nombre;
    QString m_alias;
    kv::FiltroEmpleados::Derechos m_derechos;
    bool m_derechosPropios = false;

    QList<Definicion> m_filtros;
    QList<Orden_> m_ordenes;
    std::array<nText*, kFilas + 1> m_filtro{};
    std::array<nText*, kFilas + 1> m_valor{};
    std::array<nText*, 5> m_orden{};
    std::array<nLabel*, 5> m_etiquetaOrden{};
    std::array<nCheck*, 7> m_orden2{};
    std::array<nFrame*, 4> m_fOrden{};
    std::array<nButton*, 2> m_boton{};
    std::array<bool, kFilas + 1> m_visible{};
    bool m_armando = false;

    Matriz m_mat{};
    QString m_clave;
    bool m_porNivel = false; // groups close on key changes
};
