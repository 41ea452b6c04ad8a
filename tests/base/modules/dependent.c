/* Doubles the result of answer(), which it declares but does not define. */
int answer(void);

int twiceTheAnswer(void) {
    return 2 * answer();
}
