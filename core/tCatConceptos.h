#pragma once
// Payroll concepts of [CATALOGO CONCEPTOS]: name and days attribute per concept (1..300).
#include <QHash>
#include <QString>

class tCatConceptos {
public:
    bool Leer();
    // The concept's days attribute; blank for an unknown concept. A concept above 300 is an error.
    QString ICDIAS(int concepto) const;
    QString ICNOM(int concepto) const { return m_conceptos.value(concepto).nombre; }
    // Reported per day; the percentage of the daily salary paid (as text); the vacation mark.
    bool ICPDIA(int concepto) const { return m_conceptos.value(concepto).porDia; }
    QString ICPAGV(int concepto) const { return m_conceptos.value(concepto).pagv; }
    QString ICVACA(int concepto) const { return m_conceptos.value(concepto).vaca; }

    static constexpr int kMaximo = 300;

private:
    struct Concepto {
        QString nombre;
        QString dias;
        bool porDia = false;
        QString pagv;
        QString vaca;
    };
    QHash<int, Concepto> m_conceptos;
};
