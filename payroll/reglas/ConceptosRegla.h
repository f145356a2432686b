#pragma once
// What the rules and the scripts need from the employee's pre-payroll concept table: add a row,
// ask whether a day already has a concept, and clear a day's rows of one concept in place.
// The run's concept table implements it; tests use a plain list.
#include <QDate>
#include <QString>

namespace kv::payroll {

struct ConceptoNuevo {
    int concepto = 0;
    double unidades = 0;
    double importe = 0;
    QString serie;
    double unidadesSec = 0;
    int ccto = 0;
    int depto = 0;
    QDate fecha; // invalid: no date
    bool acumula = false;
    int puesto = 0;
    int turno = 0;
    QString comentario1;
    QString comentario2;
    QString descripcion;
};

class TablaConceptos {
public:
    virtual ~TablaConceptos() = default;
    virtual void AgregaConcepto(const ConceptoNuevo& c) = 0;
    // True when a row has that date and concept.
    virtual bool existe(const QDate& fecha, int concepto) const = 0;
    // Clears every row of that date and concept, keeping the rows in their places; a cleared
    // row keeps only the comment given.
    virtual void borra(const QDate& fecha, int concepto, const QString& comentario) = 0;
};

// The number at the start of a text, as the stored lists are read: leading blanks, a sign,
// digits and one point; 0 when there is none.
double valNumero(const QString& texto);

// A date written as the number ddmmyyyy (a leading zero may be lost); 0 or less gives the zero
// date, and so does a number that writes no real date (after reporting it).
QDate DoubleToDate(double valor);

} // namespace kv::payroll
