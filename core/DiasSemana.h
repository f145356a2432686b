#pragma once
// The weekday names as the program shows them, Monday first: the one list every window, report
// and answer takes them from. Column names of the tables ("Miercoles", "Sabado") are not these.
#include <QString>
#include <QStringList>

namespace kv {

// "Lunes" .. "Domingo"; index 0 is Monday.
inline const QStringList& diasSemana()
{
    static const QStringList d{QStringLiteral("Lunes"),   QStringLiteral("Martes"), QString::fromUtf8("Miércoles"),
                               QStringLiteral("Jueves"),  QStringLiteral("Viernes"), QString::fromUtf8("Sábado"),
                               QStringLiteral("Domingo")};
    return d;
}

// The name of weekday 1 (Monday) .. 7 (Sunday); empty otherwise.
inline QString diaSemana(int dia) { return dia >= 1 && dia <= 7 ? diasSemana()[dia - 1] : QString(); }

// A day as the request books and files write it: 1 (Monday) .. 7 (Sunday) from its first three
// letters upper-cased, accents aside ("LUN" .. "DOM", so "Miercoles", "sabado" and the program's
// own "Miércoles" and "Sábado" too); 0 when it names no day.
inline int numeroDia(const QString& palabra)
{
    static const QStringList claves{QStringLiteral("LUN"), QStringLiteral("MAR"), QStringLiteral("MIE"), QStringLiteral("JUE"),
                                    QStringLiteral("VIE"), QStringLiteral("SAB"), QStringLiteral("DOM")};
    QString letras;
    for (const QChar c : palabra.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) letras += c;
    return int(claves.indexOf(letras.left(3).toUpper())) + 1;
}

} // namespace kv
