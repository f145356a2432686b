#pragma once
// The employee's pre-payroll concept table: every day, incidence, vacation, canteen, rule and
// script result becomes a row here, merged with an equal row of the day before when asked;
// at the end the rows are sorted and merged by concept and date. Also the grand totals of the
// run per concept, and the two overtime roundings.
#include "payroll/reglas/ConceptosRegla.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace kv::payroll {

struct ConceptoPrenomina {
    int Concepto = 0;
    double Unidades = 0;
    double Importe = 0;
    QDate Fecha; // invalid: no date; with Dias > 1 the first of consecutive days
    QString Serie;
    double UnidadesSec = 0;
    int Ccto = 0;
    int Depto = 0;
    int Dias = 1;
    bool FaltaPerAnt = false;
    bool FaltaRetardo = false;
    int Puesto = 0;
    long Nomina = 0;
    int Turno = 0;
    QString Comentario;
    QString Comentario2;
    QString Descripcion;
};

// What the table takes from the run's options and the company.
struct AjustesConceptos {
    QString selConceptos;          // interval list; empty keeps every concept
    bool agregarComentarios = false;
    int conceptoComedor = 0;       // ICCOMEDOR: canteen rows are never merged on adding
    bool nominaIndustrial = false; // the final merge also compares cost centre, department, position
    int edicion = 0;
    std::function<bool(int concepto)> reportaPorDia; // ICPDIA of the concept; none: false
    static AjustesConceptos leer(const QString& selConceptos, bool agregarComentarios);
};

class ConceptosPrenomina : public TablaConceptos {
public:
    explicit ConceptosPrenomina(AjustesConceptos ajustes = {}) : m_aj(std::move(ajustes)) {}

    // A new employee: the table empties and new rows carry its payroll number.
    void empleado(long nomina)
    {
        m_filas.clear();
        m_nomina = nomina;
    }

    void AgregaConcepto(int concepto, double unidades, double importe, const QString& serie, double unidadesSec, int ccto,
                        int depto, const QDate& fecha, bool acumular, bool faltaPerAnt, bool faltaRetardo, int puesto,
                        int turno, QString comentario, QString comentario2, const QString& descripcion);
    // Sorts by concept and date (equal ones in order of arrival), merging equal concept, date
    // and previous-period mark; rows with neither units nor amount go.
    void ORDENA_CONCEPTOS();

    // TablaConceptos: what the rules and the scripts use.
    void AgregaConcepto(const ConceptoNuevo& c) override;
    bool existe(const QDate& fecha, int concepto) const override;
    void borra(const QDate& fecha, int concepto, const QString& comentario) override;

    const std::vector<ConceptoPrenomina>& filas() const { return m_filas; }
    std::vector<ConceptoPrenomina>& filas() { return m_filas; }
    int NumConceptos() const { return int(m_filas.size()); }

private:
    AjustesConceptos m_aj;
    std::vector<ConceptoPrenomina> m_filas;
    long m_nomina = 0;
};

// Grand totals of one run, one row per concept in the order first met.
struct TotalConcepto {
    int Concepto = 0;
    double Importe = 0;
    double Unidades = 0;
    long Empleados = 0;
    long UltimoEmpleado = 0;
};

class TotalesConcepto {
public:
    void AgregaTotales(long empleado, int concepto, double unidades, double importe);
    const std::vector<TotalConcepto>& filas() const { return m_filas; }
    void limpia() { m_filas.clear(); }

private:
    std::vector<TotalConcepto> m_filas;
};

// Overtime rounding by the configured thresholds (minutes of the hour's fraction): mode 1 up
// from limite1, down to the hour up to limite2, else unchanged; other modes up from limite1, to
// the half hour from limite2, else down. Edition 403 compares hundredths instead of minutes.
double Redondea(double horas, int modo, double limite1, double limite2, int edicion = 0);
// Half-hour rounding of edition 31's time cards.
double redondeoDostrin(double horas);

} // namespace kv::payroll
