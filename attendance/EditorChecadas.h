#pragma once
// The work of the manual punch editor without its window: one employee's pay period laid out as
// one row per calendar day, each stored day evaluated with the engine's shift evaluation
// (lateness, hours, overtime are computed on every fill and never stored), the checks of a
// typed day, the saving of changed days with their punch-log rows, the justified-lateness mark
// and the details behind a day. The window copies the rows into its grid and back.
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class cAuditoria;
class clsChecadas;
class tCatPeriodos;

class EditorChecadas {
public:
    // Day-grid columns (1-based, as the grid numbers them).
    enum Col {
        cFechaTxt = 1, cFecha = 2, cMov = 3, cEnt1 = 4, cSal1 = 5, cEnt2 = 6, cSal2 = 7, cIniPer = 8, cDes = 9, cCom = 10,
        cCen = 11, cCuenta = 12, cRetardo = 13, cExtras = 14, cTiempoPer = 15, cTurno = 16, cM = 17, cUsuario = 18,
        cFechaMod = 19, cMarca = 20, cRJ = 21, cTurnoP = 22, cVacia = 23
    };
    static constexpr int kColumnas = 23;
    static constexpr long kColorDescanso = 0xFFF5EB; // light blue, in the grid's BGR order

    struct Dia {
        std::array<QVariant, kColumnas + 1> c{}; // [0] unused
        std::array<bool, kColumnas + 1> mod{};  // the cell's modified flag
        bool descanso = false;
        bool conRegistro = false;
        QVariant& operator[](int col) { return c[size_t(col)]; }
        const QVariant& operator[](int col) const { return c[size_t(col)]; }
        QString texto(int col) const { return c[size_t(col)].toString(); }
        QDate fecha() const { return c[cFecha].toDate(); }
    };

    // The loaded employee (the editor's window state).
    struct Empleado {
        long ntrab = 0;
        int nomina = 0; // NNOMI; payroll type = nomina / 1000
        int ccto = 0, depto = 0, puesto = 0;
        QString diasDesc;
        int turno = 0, turno2 = 0, turno3 = 0;
        bool turnoEmpleado = false;
        int permiso = 0, extrasCfg = 0, extrasTope = 0;
        bool vigente = false;
        QString nombre, upo;
        QDate alta, baja, antiguedad;
        bool existe = false;
    };

    EditorChecadas();
    ~EditorChecadas();

    // Reads an employee's record; false when there is none.
    bool cargarEmpleado(long ntrab);
    const Empleado& empleado() const { return m_emp; }
    Empleado& empleado() { return m_emp; }

    // ---- The day grid ----
    // Lays out the employee's current pay period and evaluates its stored days. The period is
    // looked up again only when the payroll type changed or olvidarPeriodo() was called. A
    // false result: no payroll type (the message was shown, no rows).
    bool Refill(long ntrab, int nomina, int anio);
    void olvidarPeriodo() { m_tipoCargado = 0; }
    std::vector<Dia>& dias() { return m_dias; }
    const std::vector<Dia>& dias() const { return m_dias; }
    Dia& dia(int row) { return m_dias[size_t(row - 1)]; }
    int filas() const { return int(m_dias.size()); }
    const QDate& inicio() const { return m_ini; }
    const QDate& fin() const { return m_fin; }
    int tipoCargado() const { return m_tipoCargado; }
    int totalRetardos() const { return m_totRetardos; }
    double totalExtras() const { return m_totExtras; }
    // Labels the fill sets.
    QString lblCtos, lblDepto, lblNomina, nlblSemana;
    bool peSinNombre = false; // "PE* = ..." label shown
    bool modificarPermitido = true; // the record bar may modify
    // Overtime shown in minutes instead of hours.
    bool extrasEnMinutos = false;
    // Overtime hours as the grid and the row editor show them: in minutes when asked, rounded to
    // two decimals. Both places go through here so one set of punches shows one figure.
    double extrasMostradas(double horas) const;

    // The cell text of a stored punch value.
    static QString regresaHora(int v);
    // Two-letter weekday without accents ("Lu" .. "Do").
    static QString diaCorto(const QDate& d);
    // The seniority label of an employee.
    static QString textoAntiguedad(const QDate& alta, const QDate& baja, const QDate& hoy = QDate::currentDate());
    // The default account text ("cc dd", each part zero-padded to the widths of CCDP_FMTO).
    QString cuentaEmpleado() const { return cuenta(m_emp.ccto, m_emp.depto); }
    QString cuenta(int ccto, int depto) const;

    // ---- Editing a day ----
    // Shift a row edit starts from (column 16, else the shift the setting implies).
    int turnoDeFila(int row);
    // Whether the row's shift is continuous (the meal fields closed).
    bool horarioCorrido(int row);
    // Field checks. The values are HHMM numbers as the hour fields give them (0 = empty).
    // Date field: "" when fine, else the message.
    QString validaFecha(int row, const QDate& d) const;
    // First entry typed: the shift field (in/out), the lateness preview and the account (in/out,
    // filled with the default when blank). Returns true when the shift changed.
    bool validaEntrada(int row, const QDate& d, int hhmm, int sal1, int ent2, int& turno, int& retardo, QString& cuenta);
    // Return from the meal break: true when the shift changed to its optional shift.
    bool validaRegresoComida(int sal1, int ent2, int& turno);
    // Final exit: the overtime preview as the grid shows it (extrasMostradas); the shift may
    // change in edition 31.
    double validaSalida(int row, const QDate& d, int ent1, int sal1, int ent2, int sal2, int& turno);
    // Writes typed values into a row: each differing cell flagged, the marks set, the user and
    // today recorded. values: columns 2..17 in order. True when the row was marked.
    bool aplicaEdicion(int row, const std::array<QVariant, 16>& valores);
    // Clears a day's punches (a delete) and saves the row. False when refused (no right 3, no
    // punches) or when the save failed.
    bool borraDia(int row);

    // ---- Saving ----
    // Saves the marked rows (row > 0: only that row). Each day row with its punch-log rows is
    // one transaction. False when a row stopped the save (that row and the following keep
    // their marks).
    bool GrabaChecada(int row = 0);

    // ---- Reprocessing ----
    // The answers of the reprocess dialog.
    struct OpcionesReproceso {
        QDate desde, hasta;  // null: January 1 / December 31 of the period's year
        QTime hora{0, 0};    // punches of the first day before it are skipped (00:00 = none)
        int turno = 0;       // shift option handed to the placement
        bool respetarAjustes = false; // keep punches entered by hand
        bool comedor = false;         // canteen counts reset and canteen punches replayed
    };
    // Rebuilds the employee's days of the range from the punch log: the day rows are reset and
    // the logged punches replayed through the engine's placement, all in one transaction. The
    // grid is filled again afterwards. False when nothing was replayed.
    bool reprocesar(const OpcionesReproceso& o);
    // Progress of the replay: punches done and their total.
    std::function<void(int, int)> progreso;

    // ---- Justified lateness ----
    // Toggles the row's mark; false when nothing happened. A failed write is reported under the
    // handler that asked for it (the double click, or the space key).
    bool toggleJustificado(int row, const QString& rutina = QStringLiteral("nGrid1_DblClick"));

    // ---- Details of a day ----
    struct Historia {
        QDateTime fecha;
        QString texto, tipo, comida, hora, usuario;
    };
    struct Permiso {
        QString tipo, horas;
    };
    struct Detalle {
        QString turno, comedor;
        bool conFecha = false;
        std::vector<Historia> historia;
        std::vector<Permiso> permisos;
    };
    // A failed read is reported under the handler that asked for it (the click, or the grid
    // taking the focus).
    Detalle detalle(int row, const QString& rutina = QStringLiteral("nGrid1_Click"));
    static QString tipoHistoria(int tipoMov, long hora);
    // Deletes the punch-log rows of the employee with that moment (right 3 needed; the deletion
    // is logged). False when refused or failed.
    bool borraHistoria(const QDateTime& momento);

    cHorario& horario() { return *m_horario; }

private:
    int turnoPorConfig(const QDate& d, int hhmm, int ccto, int depto, bool& encontrado);
    void llenaDia(Dia& d, const class nRecordset& rs);
    bool grabaFila(int row, QString& mensaje, QString& fallo);

    std::unique_ptr<cHorario> m_horario;
    std::unique_ptr<tbCCtos> m_cctos;
    std::unique_ptr<tbPuestos> m_puestos;
    std::unique_ptr<tCacheEmpDescansos> m_descansos;
    std::unique_ptr<tCatPeriodos> m_periodos;
    std::unique_ptr<cAuditoria> m_auditoria;
    std::unique_ptr<clsChecadas> m_checadas; // the engine's shift search, made on first use
    Empleado m_emp;
    std::vector<Dia> m_dias;
    QDate m_ini, m_fin;
    int m_tipoCargado = 0;
    int m_totRetardos = 0;
    double m_totExtras = 0;
    int m_ancho1 = 2, m_ancho2 = 2; // account part widths from CCDP_FMTO
};
