/*
 * Gives the terminal screens a replaceable source of time and the texts they show from it. ahora()
 * calls the function that fijarReloj stored, or reads the system clock while none is held, and
 * muestraReloj repaints the labels from a time its caller passes in.
 */
#include "devices/terminales/RelojTerminal.h"

#include "core/RutinasAsistencia.h"

#include <QLabel>
#include <QLocale>

namespace kv::devices::terminal {

namespace {
std::function<QDateTime()>& relojTerminal()
{
    static std::function<QDateTime()> r;
    return r;
}
} // namespace

QDateTime ahora()
{
    const auto& r = relojTerminal();
    return r ? r() : QDateTime::currentDateTime();
}

void fijarReloj(std::function<QDateTime()> reloj)
{
    relojTerminal() = std::move(reloj);
}

int segundosDelDia(const QDateTime& t)
{
    return t.time().msecsSinceStartOfDay() / 1000;
}

QString fechaLarga(const QDate& d)
{
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(d, QLocale::LongFormat);
}

void muestraReloj(const QDateTime& ahora, QLabel* hora, QLabel* hora2, QDate& fechaActual, QLabel* fecha, QLabel* fechaS)
{
    const QString h = RutinasAsistencia::Hora2Str(ahora.time());
    // The label's own text serves as the memory of what was last shown, so hora2 must change
    // together with hora.
    if (h != hora->text()) {
        hora->setText(h);
        hora2->setText(h);
    }
    if (ahora.date() != fechaActual) {
        fechaActual = ahora.date();
        fecha->setText(fechaLarga(fechaActual));
        fechaS->setText(fecha->text());
    }
}

} // namespace kv::devices::terminal
