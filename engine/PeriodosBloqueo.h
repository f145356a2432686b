#pragma once
// The cut-off periods and exemptions of the lock by accumulated lateness, as the settings window
// stores them and the terminal screens read them.
//
// BLOQUEOFEC (REGISTRO, user 0) holds fourteen entries joined by "|", entry k for row k, each
// 16 characters: first day ddmmyy, last day ddmmyy, maximum late arrivals (two digits) and the
// row number (two digits). A row without a first day is 16 blanks. A missing or blank setting
// reads as the built-in list of the company's year (its December before to its January after,
// maximum 3).
#include <QDate>
#include <QString>
#include <array>

namespace kv {

class PeriodosBloqueo {
public:
    static constexpr int kRenglones = 14;
    static constexpr int kLargo = 16;

    struct Periodo {
        QDate inicio; // invalid or the zero date: an empty row
        QDate fin;
        int maximo = 0;
        int renglon = 0; // the row number as stored (names the month), 0 for an empty row
        bool vacio() const;
        bool contiene(const QDate& d) const;
    };

    // The six exemption filters, in the order of the window's boxes.
    enum Filtro { Empleados, Nominas, CCostos, Deptos, Clases, Turnos };
    static constexpr int kFiltros = 6;
    // Their REGISTRO keys: BLOQEMPLEA, BLOQNOMINA, BLOQCCTO, BLOQDEPTO, BLOQCL, BLOQTURNOS.
    static QString claveFiltro(int filtro);
    // The caption of its box in the settings window, and the name a message gives the setting.
    static QString captionFiltro(int filtro);
    static QString nombreFiltro(int filtro);

    PeriodosBloqueo() = default;

    // The built-in list for a year: 1 to 31 December of the year before, each month of the year,
    // 1 to 31 January of the year after, each with maximum 3.
    static PeriodosBloqueo porDefecto(int anio);
    // The year the built-in list stands for: the company's current year (IP_ANIO), this year
    // when the company has none yet.
    static int anioEmpresa();
    // Reads a stored text; a blank text gives the built-in list of anio. Entries past the 14th
    // are ignored, blank entries leave their row empty, fields are taken by position only.
    static PeriodosBloqueo desdeTexto(const QString& texto, int anio);
    // The list keeps each day as ddmmyy, read back with the 1930-2029 century window: a day
    // outside it would come back a century off.
    static bool fechaGuardable(const QDate& d);
    // The stored form: 14 entries of 16 characters joined by "|". A row with a first day is
    // written with its own row number k.
    QString texto() const;

    // BLOQUEOFEC of the company (the built-in list of anioEmpresa() when missing or blank).
    static PeriodosBloqueo leer();
    // Writes BLOQUEOFEC.
    static bool grabar(const PeriodosBloqueo& p);

    // Row 1 to 14.
    const Periodo& renglon(int k) const { return m_periodos[size_t(k - 1)]; }
    Periodo& renglon(int k) { return m_periodos[size_t(k - 1)]; }
    // The first row, in row order, whose period contains the date; 0 when none does.
    int buscar(const QDate& d) const;

    // The month a row number stands for: 1 December, 2..13 January..December, 14 January; 0
    // outside 1..14.
    static int mesDelRenglon(int renglon);

    // The six filter texts as stored.
    std::array<QString, kFiltros> filtros{};
    void leerFiltros();
    bool grabarFiltros() const;
    // Whether an employee is exempt: the first non-blank filter whose selection holds the value
    // given for it (employee, payroll type, cost centre, department, labour class, shift).
    bool exento(long empleado, long nomina, long ccto, long depto, long clase, long turno) const;
    // The message naming the first filter whose text is no selection (it exempts nobody and
    // locks nobody: the lock cannot tell); empty when every filter reads.
    QString filtroIlegible() const;

private:
    std::array<Periodo, kRenglones> m_periodos{};
};

} // namespace kv
