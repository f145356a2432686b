#pragma once
// Pay periods: the current period of each payroll type as found by Buscar.
#include <QDate>
#include <QHash>
#include <QString>

class tCatPeriodos {
public:
    // Makes period `numero` of payroll type `tipo` current; true when it exists. A year of 0 is
    // replaced (and written back) by the type's current year (the session's, else the company's
    // IP_ANIO). The current year reads [CATALOGO PERIODOS], other years [HISTORICO DE PERIODOS].
    // Type 7 takes the number as a month; types 11 to 14 are the accumulated periods.
    bool Buscar(int tipo, int numero, int& anio, bool mostrarErrores = false);
    bool Buscar(int tipo, int numero) { int anio = 0; return Buscar(tipo, numero, anio, false); }

    // The period of the current type.
    QDate IPFECI() const { return cur().feci; }
    QDate IPFECF() const { return cur().fecf; }
    // The calculation start and end of the pre-payroll; invalid when not set.
    QDate IPFECIPRE() const { return cur().feciPre; }
    QDate IPFECFPRE() const { return cur().fecfPre; }
    QString IPNOM() const { return cur().nom; }
    int ipmes() const { return cur().mes; }
    QString IPMESP() const { return cur().mesp; }
    int IPTIPO() const { return m_tipo; }
    int IPYEAR() const { return cur().anio; }
    // Number of the period held for a type (0 when none).
    int IPNO(int tipo) const { return m_periodos.value(tipo).numero; }

    // Stores the calculation start and end of a period of [CATALOGO PERIODOS] (an invalid date
    // clears it); the held copy of that period follows. False when the write failed.
    bool ActualizaPeriodoCAlculo(int tipo, int numero, const QDate& inicio, const QDate& fin);

private:
    struct Periodo {
        int numero = 0;
        int anio = 0;
        QString nom;
        int mes = 0;
        QString mesp;
        QDate feci, fecf;
        QDate feciPre, fecfPre;
    };
    Periodo cur() const { return m_periodos.value(m_tipo); }
    QHash<int, Periodo> m_periodos;
    int m_tipo = 0;
};
