model
2
rho p4 thick
-100 1 -20
300 2
