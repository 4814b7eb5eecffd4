#!/usr/bin/env python3
# Whole-cent walks of fixed-rate loans worked out apart from the program, with
# exact decimals: each month's interest rounded half up, the last payment
# settling the loan. The figures of the comparison tests come from here:
#   python3 scripts/walk-cents.py
from decimal import Decimal as D, getcontext, ROUND_HALF_UP, ROUND_CEILING
getcontext().prec = 60
def c(x): return int((D(x)*100).to_integral_value(ROUND_HALF_UP))
def pmt(bal, rate, n):
    r = D(rate)/1200
    if r == 0: return int((D(bal)/n).to_integral_value(ROUND_HALF_UP))
    p = D(bal)*r/(1-(1+r)**-n)
    return int(p.to_integral_value(ROUND_HALF_UP))
def walk(bal, rate, n, pay=None):
    pay = pmt(bal, rate, n) if pay is None else pay
    rows=[]; b=bal
    for k in range(1, n+1):
        i = int((D(b)*D(rate)/1200).to_integral_value(ROUND_HALF_UP))
        pr = pay - i
        if pr >= b or k == n:
            rows.append((b+i, b, i)); b = 0; break
        b -= pr; rows.append((pay, pr, i))
    return pay, rows
def fmt(x): return "%s%d.%02d" % ("-" if x<0 else "", abs(x)//100, abs(x)%100)
def compare(name, cols, horizon=5):
    # cols: (balance cents, rate, months, loan costs cents)
    walks=[walk(b,r,n) for b,r,n,_ in cols]
    print("==", name)
    H=horizon*12
    costs=[]
    for (b,r,n,u),(pay,rows) in zip(cols,walks):
        ti=sum(x[2] for x in rows)
        hp=sum(x[0] for x in rows[:H])+u; hpr=sum(x[1] for x in rows[:H]); hc=sum(x[2] for x in rows[:H])+u
        print(" pay",fmt(pay),"n",len(rows),"last",fmt(rows[-1][0]),"TI",fmt(ti),"cost",fmt(ti+u),
              "H paid",fmt(hp),"H princ",fmt(hpr),"H cost",fmt(hc),"TIP %.4f"%(ti*100/b))
        costs.append((ti+u,hc))
    for j in range(1,len(cols)):
        t=cols[j][3]-cols[0][3]; s=0; m=None
        p0=walks[0][1]; pj=walks[j][1]
        for k in range(max(len(p0),len(pj))):
            s += (p0[k][0] if k<len(p0) else 0) - (pj[k][0] if k<len(pj) else 0)
            if s >= t and m is None: m=k+1
        first = p0[0][0]-pj[0][0]
        print(" col",j,"break-even",m if t>0 else "not needed","ratio",
              (D(t)/first).quantize(D('0.01')) if first>0 else None,
              "saving total",fmt(costs[0][0]-costs[j][0]),"H saving",fmt(costs[0][1]-costs[j][1]))
compare("published refinance", [(c(250000),'6.8',300,0),(c(250000),'5.8',300,c(5000))])
compare("state worksheet", [(c(150000),'8.25',360,0),(c(150000),'7',360,c(3750))])
compare("two offers", [(c(200000),'6.5',360,0),(c(200000),'6.125',360,c(3000))])
compare("never: 2 pts for an eighth", [(c(200000),'6.5',360,0),(c(200000),'6.375',360,c(40000))])
compare("never: 3 pts for an eighth", [(c(200000),'6.5',360,0),(c(200000),'6.375',360,c(6000))])
pay, rows = walk(c(200000),'6.5',360)
b=c(200000)
for r in rows[:60]: b-=r[1]
print("after 60 rows", fmt(b), "TI of rows 61..", fmt(sum(r[2] for r in rows[60:])), len(rows[60:]))
kept = rows[60:]
rp, rr = walk(c(187222),'5.5',300)
s=0; m=None
for k in range(max(len(kept),len(rr))):
    s += (kept[k][0] if k<len(kept) else 0) - (rr[k][0] if k<len(rr) else 0)
    if s>=400000 and m is None: m=k+1
print("refi pay", fmt(rp), "break-even", m, "ratio", 400000/(kept[0][0]-rr[0][0]))
