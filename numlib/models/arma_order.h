// Choice of the ARMA orders by an information criterion: every model with
// 1 <= p <= pmax and 0 <= q <= qmax is fitted (Yule-Walker for q = 0, else
// Durbin), and the pair with the smallest criterion wins (the earlier pair
// on ties). With k = p + q and the residual variance v:
//   0 Akaike        AIC = ln v + 2k / n
//   1 Bayesian      BIC = ln v + k ln(n) / n        (the Schwarz penalty)
//   2 Hannan-Quinn  HQ  = ln v + 2 k c ln(ln n) / n
#pragma once

// pmax is brought into 1..30, qmax into 0..30; another criterion value
// selects Akaike. Writes the chosen orders to *p and *q, reports them and
// the chosen model's coefficients (a_i, and the internal beta_k = -b_k) in
// the Message window, and fills crit[0 .. pmax-1] with the criterion over p
// for the chosen q. Progress under 3301 (at most about 20 updates).
// Returns 0; -1 out of memory; -3 for Hannan-Quinn with c <= 1 ("Parameter c
// for Hannan-Quinn criterion too small"), failed residues ("Could not
// calculate model residues!") or a variance <= 0 ("Variance is equal or
// less than zero in model_order_selection()!"); -10 on abort. Nothing is
// written or printed when the search fails.
int model_order_selection(const float* x, int n, int pmax, int qmax, int criterion, double c,
                          int* p, int* q, float* crit);
