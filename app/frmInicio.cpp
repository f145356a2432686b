/*
 * Builds the start page: the constructor creates the labels empty and Actualizar fills them from
 * the session, so it can be called again when the company or the user changes. PrimerosPasos
 * composes the hint from the registered menus and the user's rights and needs no window.
 */
#include "app/frmInicio.h"

#include "app/Programas.h"
#include "core/Insta.h"
#include "core/tUsuarios.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

frmInicio::frmInicio(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(QStringLiteral("Inicio"));
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Kronvale"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    lay->addStretch();
    lay->addWidget(title, 0, Qt::AlignCenter);
    m_empresa = new QLabel(this);
    m_usuario = new QLabel(this);
    lay->addWidget(m_empresa, 0, Qt::AlignCenter);
    lay->addWidget(m_usuario, 0, Qt::AlignCenter);
    m_primerosPasos = new QLabel(this);
    m_primerosPasos->setObjectName(QStringLiteral("lblPrimerosPasos"));
    m_primerosPasos->setAlignment(Qt::AlignCenter);
    lay->addSpacing(24);
    lay->addWidget(m_primerosPasos, 0, Qt::AlignCenter);
    lay->addStretch();
    // Has a parent but no place in the layout, and stays hidden: it is reached as a public member.
    cmdReparar = new QPushButton(QStringLiteral("Reparar"), this);
    cmdReparar->setObjectName(QStringLiteral("cmdReparar"));
    cmdReparar->hide();
    // Comes last because it writes to the three labels made above.
    Actualizar();
}

void frmInicio::Actualizar()
{
    m_empresa->setText(Insta::CIANOM);
    // Without an open user session the company name stays and the other two lines go blank.
    m_usuario->setText(Usuario().abierto() ? Usuario().NOMBRE + QStringLiteral("  —  ")
                                                 + QLocale().toString(QDate::currentDate(), QLocale::LongFormat)
                                           : QString());
    m_primerosPasos->setText(Usuario().abierto() ? PrimerosPasos() : QString());
}

QString frmInicio::PrimerosPasos()
{
    // The first steps of a pay period, as far as the user's menus offer them.
    const struct {
        const char* id;
        const char* para;
    } pasos[] = {{"UT_IMPNOMI", "trae a los empleados de la nómina"}, {"VAR_RELOJES", "recolecta sus checadas"}};
    QStringList lineas;
    for (const auto& p : pasos) {
        const QString id = QString::fromLatin1(p.id);
        const Programas::Comando c = Programas::MenuDe(id);
        // A step needs both a menu to point at and the user's right to it; if neither step passes,
        // only the README sentence is returned.
        if (c.menu.isEmpty() || !Programas::Visible(id)) continue;
        // The accented text is read as UTF-8; the ids are plain ASCII, so Latin-1 is enough for
        // them.
        lineas << c.menu + QStringLiteral(" → «") + c.titulo + QStringLiteral("» ") + QString::fromUtf8(p.para);
    }
    QString texto;
    if (!lineas.isEmpty()) texto = QStringLiteral("Para empezar: ") + lineas.join(QStringLiteral("; ")) + QStringLiteral(".\n");
    return texto + QStringLiteral("La sección «Primeros pasos» del archivo README.md recorre un periodo de nómina paso a paso.");
}
