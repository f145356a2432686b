#pragma once
// "Copiar horario de otro turno": picks the shift whose weekday schedules are copied over the
// current one (the current shift is not offered).
#include <QDialog>

class nText;

class UT_COPIARTURNO : public QDialog {
    Q_OBJECT
public:
    // p_iTurno: the current shift on entry, the chosen one on return; p_bCancel true when the
    // user cancelled.
    static void Doit(qint16& p_iTurno, bool& p_bCancel, QWidget* parent = nullptr);

    explicit UT_COPIARTURNO(QWidget* parent = nullptr);
    void preparar(qint16 turno);
    void Command_Click(int index); // 0 accept, 1 cancel

    nText* turno() const { return m_turno; }
    bool cancelado() const { return m_cancel; }
    qint16 elegido() const { return m_elegido; }

private:
    nText* m_turno;
    bool m_cancel = true;
    qint16 m_elegido = 0;
};
