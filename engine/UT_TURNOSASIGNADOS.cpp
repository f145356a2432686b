/*
 * Shows, in a modal read-only grid, the shifts that cTurnosAsignados lists for an employee, a date
 * and a shift. Doit builds the window on the stack, cargar stores the three values and has llenar
 * fill the grid, and exec then holds the caller until the window closes.
 */
#include "engine/UT_TURNOSASIGNADOS.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/cTurnosAsignados.h"

namespace {
const QString kEncabezado = QStringLiteral("Horarios asignados al empleado para el día");

// A scheduled time as the grid shows it; no schedule shows nothing.
QString hora(int segundos)
{
    // Anything at or below 0 is blank. Otherwise 30600 seconds gives 30600 / 3600 = 8 and 1800 /
    // 60 = 30, shown as "08:30"; leftover seconds are dropped.
    if (segundos <= 0) return QString();
    return QStringLiteral("%1:%2").arg(segundos / 3600, 2, 10, QLatin1Char('0')).arg(segundos % 3600 / 60, 2, 10, QLatin1Char('0'));
}
} // namespace

UT_TURNOSASIGNADOS::UT_TURNOSASIGNADOS(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UT_TURNOSASIGNADOS"));
    setWindowTitle(kEncabezado);
    setModal(true);
    resize(ui::px(6900), ui::px(4800));
    ui::Constructor b(this);

    lblCaption = b.etiqueta(this, {"", kEncabezado, 120, 420, 6600, 300});
    nGrid1 = b.rejilla(this, QString(), 120, 840, 6600, 3100);
    nGrid1->setCols(5);
    const char* const titulos[] = {"Turno", "Entrada", "Salida", "Salida comida", "Regreso comida"};
    for (int c = 1; c <= 5; ++c) {
        nGrid1->setColHeader(c, QString::fromUtf8(titulos[c - 1]));
        nGrid1->setColWidth(c, c == 1 ? 60 : 95);
    }
    nGrid1->setRowHeight(19);
    nGrid1->setScrollBars(OnlyVerticalScroll);
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setRows(0);

    for (int i = 0; i < 2; ++i) {
        nButton1[size_t(i)] = b.boton(this, {"", "", 3600 + i * 1600, 4150, 1500, 420});
        nButton1[size_t(i)]->setButtonStyle(i == 0 ? OkButton : ExitButton);
        // Both buttons accept: nothing is edited here, and Doit ignores the result of exec.
        connect(nButton1[size_t(i)], &nButton::Click, this, &QDialog::accept);
    }
    b.terminar();

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, lblCaption);
}

void UT_TURNOSASIGNADOS::Doit(long empleado, const QDate& fecha, int turno, QWidget* parent)
{
    UT_TURNOSASIGNADOS w(parent);
    w.cargar(empleado, fecha, turno);
    w.exec();
}

void UT_TURNOSASIGNADOS::cargar(long empleado, const QDate& fecha, int turno)
{
    m_empleado = empleado;
    m_fecha = fecha;
    m_turno = turno;
    lblCaption->setCaption(kEncabezado + QLatin1Char(' ') + RutinasAsistencia::dia2Str(fecha.dayOfWeek()));
    llenar();
}

void UT_TURNOSASIGNADOS::llenar()
{
    int actual = -1;
    // Besides the rows, the call can set actual to the zero-based position of the current shift;
    // left at -1, no row is made current.
    const QVector<cTurnosAsignados::Fila> filas = cTurnosAsignados::lista(m_empleado, m_fecha, m_turno, actual);
    // Redrawing stays off while the cells are written and must be turned on again below.
    nGrid1->setReDraw(false);
    nGrid1->setRows(filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        const cTurnosAsignados::Fila& f = filas[i];
        nGrid1->setTextMatrix(i + 1, 1, f.turno);
        nGrid1->setTextMatrix(i + 1, 2, hora(f.entrada));
        nGrid1->setTextMatrix(i + 1, 3, hora(f.salida));
        nGrid1->setTextMatrix(i + 1, 4, hora(f.salidaComida));
        nGrid1->setTextMatrix(i + 1, 5, hora(f.regresoComida));
    }
    nGrid1->setReDraw(true);
    // Grid rows count from 1, so position 0 is row 1.
    if (actual >= 0) nGrid1->setRow(actual + 1);
}
