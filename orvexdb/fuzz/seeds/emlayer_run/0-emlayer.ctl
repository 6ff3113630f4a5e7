L100
Number of iterations
10
Smoothness constraint
0.5
Number of Tx
1
Number of Rx
2
Number of Tx/Rx Pairs
2
Tx Rx
1 1
1 2
